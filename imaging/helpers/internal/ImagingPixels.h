#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

#include "imaging/PictureOptimizeOptions.h"
#include "imaging/PictureTextOverlayOptions.h"
#include "imaging/helpers/ImagingHelper.h"

// The pixel work lives in a library of its own (libvips, Pango and Cairo with
// everything they pull in), loaded the first time a picture is decoded or
// encoded: a process that touches no picture never maps it.
namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

struct PixelWork {
    // As the helpers of ImagingPictureFiles.h.
    bool (*FitPictureFile)(const QString& source, const QString& destination, const PictureOptimizeOptions& options,
                           bool isThumbnail);
    bool (*CreateFittedFile)(const QString& folder, const QString& file, const QString& name,
                             const std::optional<PictureOptimizeOptions>& options, bool isThumbnail);
    // As ImagingHelper's ExtendImageSizeAsync and DrawTextAsync, blocking.
    QByteArray (*ExtendImageSize)(const QByteArray& picture, BitmapBounds bounds, QSizeF size, QColor color);
    QByteArray (*DrawText)(const QByteArray& picture, QSizeF size, const PictureTextOverlayOptions& overlay);
    // As the helpers of ImagingPipeline.h.
    QByteArray (*BitmapToJpeg)(const QImage& bitmap, bool thumbnail);
    QImage (*DecodeToBitmap)(const QByteArray& bytes, int width, int height, std::optional<QSize> first,
                             QSize* ownSize);
    // The size a picture file declares, as stored; fails as EncodedPicture::FromFile.
    QSize (*StoredSize)(const QString& path);
    // As the helpers of ImagingPictureFiles.h.
    QSize (*DecodeWhole)(const QString& path, QSizeF keepFor);
    void (*MarkDecodedWhole)(const QString& decoded, const QString& path);
    void (*ForgetDecoded)();
    // Starts libvips and the caption's font set-up, so the first picture does
    // not wait for them; fails as the first real use would.
    void (*Prepare)();
};

// The pixel library's entry, by this name.
#define BRIGHTMERE_PIXEL_WORK_ENTRY "BrightmerePixelWork"

// The pixel work, its library loaded on first use (a caller that comes while
// another thread loads it waits for that load). A library that cannot be
// loaded fails with NotSupportedException.
const PixelWork& Pixels();

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
