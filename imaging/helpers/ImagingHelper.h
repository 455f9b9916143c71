#pragma once
#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Device/DeviceEnums.h"
#include "data/Pictures/PictureEnums.h"
#include "imaging/PictureOptimizeOptions.h"
#include "imaging/PictureTextOverlayOptions.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// A rounding whose result does not fit an unsigned 32-bit number.
class OverflowException : public Platform::Exception {
public:
    using Exception::Exception;
    QString TypeName() const override { return QStringLiteral("OverflowException"); }
};

// The orientation tag of a photo, numbered as EXIF numbers it.
enum class PhotoOrientation : std::uint32_t {
    Unspecified = 0,
    Normal = 1,
    FlipHorizontal = 2,
    Rotate180 = 3,
    FlipVertical = 4,
    Transpose = 5,
    Rotate270 = 6,
    Transverse = 7,
    Rotate90 = 8,
};

// What the fitting needs to know of a source picture: its size as it is shown
// and its orientation tag.
struct ImageProperties {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    PhotoOrientation Orientation = PhotoOrientation::Unspecified;
};

enum class BitmapInterpolationMode { NearestNeighbor, Linear, Cubic, Fant };
enum class BitmapRotation { None, Clockwise90Degrees, Clockwise180Degrees, Clockwise270Degrees };
enum class BitmapFlip { None, Horizontal, Vertical };

// Crop bounds in pixels of the scaled and turned picture; a width or height of
// 0 crops nothing.
struct BitmapBounds {
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    bool operator==(const BitmapBounds&) const = default;
};

// How a source becomes the fitted picture: scaled first (the scaled size is in
// the picture's stored orientation), then flipped and turned, then cropped.
struct BitmapTransform {
    BitmapInterpolationMode InterpolationMode = BitmapInterpolationMode::Linear;
    std::uint32_t ScaledWidth = 0;
    std::uint32_t ScaledHeight = 0;
    BitmapRotation Rotation = BitmapRotation::None;
    BitmapFlip Flip = BitmapFlip::None;
    BitmapBounds Bounds;
};

// Fitting, re-encoding, captions and thumbnails of pictures. The pixel work
// runs on Qt's thread pool. A picture file is written whole under a temporary
// name and then renamed over its destination, so a failed step leaves the
// destination as it was.
class ImagingHelper {
public:
    // Starts loading the pixel work (its library, libvips, the caption's
    // fonts) on the thread pool, for a step that is about to fit a picture;
    // the first picture then waits only for what is left of it.
    static void PreparePixelWork();

    // The size that asks for no fitting at all.
    static QSizeF EmptySize();
    static bool IsEmptySize(const QSizeF& size);

    // Rounds to the nearest whole number, halves to the even one.
    static std::uint32_t RoundToUInt32(double value);

    // Fill, black, no caption.
    static QCoro::Task<bool> CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination, QSizeF size);
    // Writes `source` fitted as `options` say into `destination`; false, with a
    // report, when anything fails. A thumbnail is not turned upright and gets
    // no caption.
    static QCoro::Task<bool> CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination,
                                                                  std::optional<PictureOptimizeOptions> options,
                                                                  bool isThumbnail);

    // The same over storage items (a missing one fails as a missing file).
    static QCoro::Task<bool> CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                  Platform::Storage::StorageFilePtr destination,
                                                                  QSizeF size);
    static QCoro::Task<bool> CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                  Platform::Storage::StorageFilePtr destination,
                                                                  std::optional<PictureOptimizeOptions> options,
                                                                  bool isThumbnail);

    // The transform that brings a picture of these properties to `size`.
    static void SetBitmapTransformFromImageProperties(const ImageProperties* sourcePictureProperties,
                                                      BitmapTransform& transform, QSizeF size,
                                                      Data::Pictures::PictureFitOption pictureFit, bool isThumbnail);

    // The encoded picture centred on a JPEG of `size` filled with `color`; the
    // `bounds`-sized part at its top left is what is drawn. On failure
    // (reported) the picture comes back as it was.
    static QCoro::Task<QByteArray> ExtendImageSizeAsync(QByteArray picture, BitmapBounds bounds, QSizeF size,
                                                        QColor color);

    // The encoded picture of `size` with the caption drawn onto it, as JPEG.
    // With nothing to draw, or on failure (reported), the picture comes back
    // byte for byte as it was.
    static QCoro::Task<QByteArray> DrawTextAsync(QByteArray picture, QSizeF size,
                                                 std::optional<PictureTextOverlayOptions> options);

    // Creates or replaces `name` in `folder` with `file` fitted to `size`
    // (Fill, black, no caption, as a thumbnail).
    static QCoro::Task<bool> CreateThumbnailAsync(QString folder, QString file, QString name, QSizeF size);
    // The same with the options and thumbnail flag given; where no file can be
    // made in the folder, a plain copy of the source is tried.
    static QCoro::Task<bool> CreateThumbnailAsync(QString folder, QString file, QString name,
                                                  std::optional<PictureOptimizeOptions> options, bool isThumbnail);

    // The same over storage items.
    static QCoro::Task<bool> CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                  Platform::Storage::StorageFilePtr file, QString name, QSizeF size);
    static QCoro::Task<bool> CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                  Platform::Storage::StorageFilePtr file, QString name,
                                                  std::optional<PictureOptimizeOptions> options, bool isThumbnail);

    // A 100 x 100 JPEG of the bitmap (squeezed, not cropped), at the highest
    // quality. A null image fails with ArgumentNullException "image".
    static QCoro::Task<QByteArray> CreateThumbnailAsync(QImage image);
    // A JPEG of the bitmap at its own size, at the highest quality.
    static QCoro::Task<QByteArray> GetStreamOfWriteableImageAsync(QImage image);

    // The picture at the address as a bitmap of `size` (each side truncated to
    // a whole number); with `resize`, it is first brought to the rounded size.
    // None without a usable network (nothing is asked) and on any failure
    // (reported, but for a missing large format or a redirect). Call it from
    // a thread with an event loop. `ownSize`, when given, receives the
    // downloaded picture's own size, before any scaling.
    static QCoro::Task<std::optional<QImage>> LoadImageAsync(QUrl uri, QSizeF size, bool resize,
                                                             Core::Enums::NetworkConstraint networkConstraint,
                                                             std::shared_ptr<QSize> ownSize = nullptr);

    // The pixel size a picture file declares, read from its header only; an
    // empty file (a write that never finished) declares 0 x 0. A missing file
    // fails with FileNotFoundException, one that is no picture of ours as
    // DetectCodec says.
    static QCoro::Task<QSize> GetPixelSizeAsync(QString path);
    // The picture file decoded into a bitmap of `size`, as shown bitmaps hold
    // them. A missing file fails with FileNotFoundException; a broken one
    // fails when its pixels are read.
    static QCoro::Task<QImage> DecodeBitmapAsync(QString path, QSize size);
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
