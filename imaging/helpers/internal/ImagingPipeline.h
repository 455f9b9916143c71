#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <optional>
#include <vips/vips8>

#include "core/Telemetry.h"
#include "imaging/PictureTextOverlayOptions.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/helpers/ImagingHelper.h"

// The libvips road of a picture: decode, scale, turn, crop, pad, caption.
namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

ImageProperties PropertiesOf(const EncodedPicture& picture, bool isThumbnail);
vips::VImage ScaleTo(vips::VImage image, int width, int height);
// `knownWhole`: the picture was decoded whole before (a checked download), so
// a cut or broken one never gets this far. Otherwise the caller calls
// picture.ReadToEnd() once the pixels are used. `decoded`: the picture's
// pixels kept from that decoding, as stored and shrunk, taken instead of
// decoding it again where they are at least the scaled size.
vips::VImage ApplyTransform(const EncodedPicture& picture, const BitmapTransform& t, bool knownWhole = false,
                            const vips::VImage* decoded = nullptr);
bool NeedsPadding(const BitmapTransform& t, const BitmapBounds& bounds, const QSizeF& size);
vips::VImage Pad(vips::VImage image, const BitmapBounds& bounds, const QSizeF& size, QColor color);
std::optional<vips::VImage> Caption(vips::VImage image, const QSizeF& size, const PictureTextOverlayOptions& overlay,
                                    Core::StringProperties& properties);
QByteArray BitmapToJpeg(const QImage& bitmap, bool thumbnail);
// `ownSize`, when given, receives the picture's own size, read before any scaling.
QImage DecodeToBitmap(const QByteArray& bytes, int width, int height, std::optional<QSize> first,
                      QSize* ownSize = nullptr);

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
