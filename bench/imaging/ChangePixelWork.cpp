/*
 * Takes one download through the object that Pixels() returns, in a fixed order: decode, mark, two
 * fits, forget. Both fits name the same source path that was passed when the pixels were marked.
 */
#include "ChangePixelWork.h"

#include <exception>

#include "imaging/PictureOptimizeOptions.h"
#include "imaging/helpers/internal/ImagingPixels.h"

namespace Brightmere::Bench {

bool ChangePixelWork(const QString& download, QSizeF display, QSizeF previewSize, const QString& caption,
                     const QString& fitted, const QString& preview) {
    using namespace Quorvel::BrightmereApp::Imaging;
    const auto& pixels = Helpers::Internal::Pixels();
    try {
        pixels.DecodeWhole(download, display); // fails on a file that is not whole
    } catch (const std::exception&) {
        return false;
    }
    pixels.MarkDecodedWhole(download, download);
    PictureOptimizeOptions fit(display);
    fit.TextOverlay = PictureTextOverlayOptions(caption);
    // The preview is attempted only once the captioned fit has succeeded; a false from either
    // still reaches ForgetDecoded.
    const bool ok = pixels.FitPictureFile(download, fitted, fit, false) &&
                    pixels.FitPictureFile(download, preview, PictureOptimizeOptions(previewSize), true);
    pixels.ForgetDecoded();
    return ok;
}

} // namespace Brightmere::Bench
