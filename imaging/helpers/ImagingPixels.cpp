// The pixel library's entry: the table of its work.
#include "imaging/helpers/internal/ImagingPixels.h"
#include "core/Telemetry.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/helpers/ImagingTextLayout.h"
#include "imaging/helpers/internal/ImagingPictureFiles.h"
#include "imaging/helpers/internal/ImagingPipeline.h"
#include "imaging/helpers/internal/ImagingReport.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

namespace {

using Core::StringProperties;
using Core::Telemetry;
using Core::Enums::ExceptionCode;

// The result is a JPEG only on success. Whatever is thrown while decoding, padding or encoding is
// reported as IHP003, and the caller gets its own bytes back in the codec they came in.
QByteArray ExtendImageSize(const QByteArray& picture, BitmapBounds bounds, QSizeF size, QColor color) {
    try {
        EnsureImagingLibrary();
        const vips::VImage padded = Pad(EncodedPicture::FromBytes(picture).Decode(), bounds, size, color);
        return EncodePicture(padded, PictureCodec::Jpeg, false, DefaultJpegQuality);
    } catch (...) {
        StringProperties properties = PaddingProperties(size, bounds);
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP003, QString(), &properties);
        return picture;
    }
}

QByteArray DrawText(const QByteArray& picture, QSizeF size, const PictureTextOverlayOptions& overlay) {
    // Declared outside the try so the handler can report what Caption had already written into it,
    // such as the point to draw at.
    StringProperties properties = CaptionProperties(size);
    try {
        EnsureImagingLibrary();
        const auto captioned = Caption(EncodedPicture::FromBytes(picture).Decode(), size, overlay, properties);
        return captioned ? EncodePicture(*captioned, PictureCodec::Jpeg, false, DefaultJpegQuality) : picture;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP004, QString(), &properties);
        return picture;
    }
}

// Width and height as stored, without the swap PropertiesOf makes for a turned picture. Nothing is
// caught here, so failures reach the caller.
QSize StoredSize(const QString& path) {
    EnsureImagingLibrary();
    const EncodedPicture picture = EncodedPicture::FromFile(path);
    return QSize(picture.StoredWidth(), picture.StoredHeight());
}

// Pays for the library set-up and the shared font map ahead of the first caption.
void Prepare() {
    EnsureImagingLibrary();
    PrepareCaptionFonts();
}

// Filled by position, so the order here must follow the members of PixelWork.
const PixelWork kWork{&FitPictureFile,   &CreateFittedFile, &ExtendImageSize, &DrawText,
                      &BitmapToJpeg,     &DecodeToBitmap,   &StoredSize,      &DecodeWhole,
                      &MarkDecodedWhole, &ForgetDecoded,    &Prepare};

} // namespace

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal

// C linkage keeps the name unmangled, because the loader resolves this entry by its plain name.
extern "C" __attribute__((visibility("default"))) const Quorvel::BrightmereApp::Imaging::Helpers::Internal::PixelWork*
BrightmerePixelWork() {
    return &Quorvel::BrightmereApp::Imaging::Helpers::Internal::kWork;
}
