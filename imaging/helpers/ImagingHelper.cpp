#include "imaging/helpers/ImagingHelper.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Device/Device.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Rounding.h"
#include "core/Telemetry.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/helpers/ImagingTextLayout.h"
#include "platform/Storage/ItemName.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Core::StringProperties;
using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Data::Pictures::PictureFitOption;
using vips::VImage;

namespace {

// Runs `work` on Qt's thread pool and hands its result, or its failure, back
// to the awaiting coroutine.
// (GCC 12 destroys temporaries of a co_await expression twice: every awaited
// task and its arguments are named locals.)
template <typename F>
auto RunOnPool(F work) -> QCoro::Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    struct Outcome {
        std::optional<R> value;
        std::exception_ptr error;
    };
    auto job = [work = std::move(work)]() mutable {
        Outcome o;
        try {
            o.value.emplace(work());
        } catch (...) {
            o.error = std::current_exception();
        }
        return o;
    };
    QFuture<Outcome> future = QtConcurrent::run(std::move(job));
    Outcome outcome = co_await future;
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

QString FormatNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, float(value));
    return QString::fromLatin1(text, int(result.ptr - text));
}

QString FitName(PictureFitOption fit) {
    switch (fit) {
    case PictureFitOption::Fill: return QStringLiteral("Fill");
    case PictureFitOption::Fit: return QStringLiteral("Fit");
    case PictureFitOption::Stretch: return QStringLiteral("Stretch");
    case PictureFitOption::Tile: return QStringLiteral("Tile");
    case PictureFitOption::Center: return QStringLiteral("Center");
    case PictureFitOption::Span: return QStringLiteral("Span");
    }
    return QString::number(int(fit));
}

void AddSize(StringProperties& properties, const QSizeF& size) {
    properties.set(QStringLiteral("PictureSize.IsEmpty"),
                   ImagingHelper::IsEmptySize(size) ? QStringLiteral("True") : QStringLiteral("False"));
    properties.set(QStringLiteral("PictureSize.Width"), FormatNumber(size.width()));
    properties.set(QStringLiteral("PictureSize.Height"), FormatNumber(size.height()));
}

void AddBounds(StringProperties& properties, const BitmapBounds& bounds) {
    properties.set(QStringLiteral("Bounds.Width"), QString::number(bounds.Width));
    properties.set(QStringLiteral("Bounds.Heigt"), QString::number(bounds.Height));
    properties.set(QStringLiteral("Bounds.X"), QString::number(bounds.X));
    properties.set(QStringLiteral("Bounds.Y"), QString::number(bounds.Y));
}

std::vector<double> Rgb(const QColor& c) { return {double(c.red()), double(c.green()), double(c.blue())}; }

// A canvas dimension: a whole, positive number of pixels.
int CanvasLength(double length, const char* name) {
    const std::uint32_t pixels = ImagingHelper::RoundToUInt32(double(float(length)));
    if (pixels == 0 || pixels > std::uint32_t(VIPS_MAX_COORD))
        throw Platform::ArgumentOutOfRangeException(QString::fromLatin1(name),
                                                    QStringLiteral("The picture size is not drawable."));
    return int(pixels);
}

// The properties the fitting works from. A picture that is turned upright
// is measured upright; a thumbnail is never turned, so it is measured as it
// is stored (measuring it upright would squash it).
ImageProperties PropertiesOf(const EncodedPicture& picture, bool isThumbnail) {
    ImageProperties p;
    p.Orientation = PhotoOrientation(picture.Orientation());
    const bool swapped = !isThumbnail && picture.Orientation() >= 5 && picture.Orientation() <= 8;
    p.Width = std::uint32_t(swapped ? picture.StoredHeight() : picture.StoredWidth());
    p.Height = std::uint32_t(swapped ? picture.StoredWidth() : picture.StoredHeight());
    return p;
}

// Scaling to an exact size: a box shrink by the whole factor, then Lanczos for
// the rest; alpha is premultiplied meanwhile so edges stay clean.
VImage ScaleTo(VImage image, int width, int height) {
    const double h = double(width) / image.width(), v = double(height) / image.height();
    const bool alpha = image.has_alpha();
    const VipsBandFormat format = image.format();
    if (alpha) image = image.premultiply();
    image = image.resize(h, VImage::option()->set("vscale", v)->set("kernel", VIPS_KERNEL_LANCZOS3));
    if (alpha) image = image.unpremultiply().rint().cast(format);
    if (image.width() != width || image.height() != height)
        image = image.embed(0, 0, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return image;
}

// Decodes, scales, turns and crops the picture as the transform says. A JPEG
// is shrunk while it is decoded as far as the scaled size allows.
VImage ApplyTransform(const EncodedPicture& picture, const BitmapTransform& t) {
    const std::uint64_t sw = t.ScaledWidth, sh = t.ScaledHeight;
    if (sw == 0 || sh == 0 || sw > std::uint64_t(VIPS_MAX_COORD) || sh > std::uint64_t(VIPS_MAX_COORD))
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"),
                                                    QStringLiteral("The scaled picture size is not drawable."));
    VImage image = picture.Decode(picture.JpegShrinkFor(sw, sh));
    if (std::uint64_t(image.width()) != sw || std::uint64_t(image.height()) != sh) {
        // libvips' resize can lose a decoding failure on the way. A JPEG or PNG
        // was checked whole before; any other picture is held decoded first.
        if (!picture.CheckedWhole()) image = image.copy_memory();
        image = ScaleTo(image, int(sw), int(sh));
    }
    // Turning needs the whole picture: the decoder reads front to back only.
    if (t.Rotation != BitmapRotation::None || t.Flip == BitmapFlip::Vertical) image = image.copy_memory();
    if (t.Flip == BitmapFlip::Horizontal) image = image.flip(VIPS_DIRECTION_HORIZONTAL);
    if (t.Flip == BitmapFlip::Vertical) image = image.flip(VIPS_DIRECTION_VERTICAL);
    switch (t.Rotation) {
    case BitmapRotation::Clockwise90Degrees: image = image.rot(VIPS_ANGLE_D90); break;
    case BitmapRotation::Clockwise180Degrees: image = image.rot(VIPS_ANGLE_D180); break;
    case BitmapRotation::Clockwise270Degrees: image = image.rot(VIPS_ANGLE_D270); break;
    case BitmapRotation::None: break;
    }
    const BitmapBounds& b = t.Bounds;
    if (b.Width != 0 && b.Height != 0) {
        if (std::uint64_t(b.X) + b.Width > std::uint64_t(image.width()) ||
            std::uint64_t(b.Y) + b.Height > std::uint64_t(image.height()))
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("Bounds"),
                                                        QStringLiteral("The crop bounds leave the picture."));
        image = image.extract_area(int(b.X), int(b.Y), int(b.Width), int(b.Height));
    }
    return image;
}

bool NeedsPadding(const BitmapTransform& t, const BitmapBounds& bounds, const QSizeF& size) {
    const double w = float(size.width()), h = float(size.height());
    const bool scaledDiffers = double(t.ScaledWidth) != w || double(t.ScaledHeight) != h;
    return scaledDiffers && bounds.Width != 0 && bounds.Height != 0 && (w > bounds.Width || h > bounds.Height);
}

// The bounds-sized part of the picture centred on a canvas of `size` filled
// with the opaque colour. Offsets fall on whole pixels.
VImage Pad(VImage image, const BitmapBounds& bounds, const QSizeF& size, QColor color) {
    const int width = CanvasLength(size.width(), "size"), height = CanvasLength(size.height(), "size");
    color.setAlpha(255);
    image = ToRgb8(image, color);
    const int partWidth = std::min<std::int64_t>(bounds.Width, image.width());
    const int partHeight = std::min<std::int64_t>(bounds.Height, image.height());
    if (partWidth <= 0 || partHeight <= 0)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("bounds"), QStringLiteral("Nothing to draw."));
    if (partWidth != image.width() || partHeight != image.height())
        image = image.extract_area(0, 0, partWidth, partHeight);
    const double x = Core::RoundHalfToEven((double(float(size.width())) - bounds.Width) * 0.5);
    const double y = Core::RoundHalfToEven((double(float(size.height())) - bounds.Height) * 0.5);
    return image.embed(int(x), int(y), width, height,
                       VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", Rgb(color)));
}

// The picture on a canvas of `size` (its top left part, or padded with black)
// with the caption drawn; none when there is nothing to draw.
std::optional<VImage> Caption(VImage image, const QSizeF& size, const PictureTextOverlayOptions& overlay,
                              StringProperties& properties) {
    if (overlay.TextToIncrust.trimmed().isEmpty()) return std::nullopt;
    const int width = CanvasLength(size.width(), "size"), height = CanvasLength(size.height(), "size");
    CaptionLayout layout(overlay, float(size.width()), float(size.height()));
    const auto& placement = layout.Placement();
    if (!placement) return std::nullopt;
    properties.set(QStringLiteral("PointToDraw.X"), FormatNumber(placement->X));
    properties.set(QStringLiteral("PointToDraw.Y"), FormatNumber(placement->Y));
    image = ToRgb8(image, Qt::black);
    if (image.width() != width || image.height() != height)
        image = image.embed(0, 0, width, height,
                            VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", 0.0));
    return layout.DrawOnto(image);
}

StringProperties CaptionProperties(const QSizeF& size) {
    StringProperties properties;
    AddSize(properties, size);
    properties.set(QStringLiteral("PointToDraw.X"), QString());
    properties.set(QStringLiteral("PointToDraw.Y"), QString());
    return properties;
}

StringProperties PaddingProperties(const QSizeF& size, const BitmapBounds& bounds) {
    StringProperties properties;
    AddSize(properties, size);
    AddBounds(properties, bounds);
    return properties;
}

// Writes the whole file under a temporary name beside it, then renames it
// over the destination.
void WriteWhole(const QString& destination, const QByteArray& bytes) {
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        throw Platform::IOException(
            QStringLiteral("The picture '%1' cannot be written: %2").arg(destination, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Platform::IOException(QStringLiteral("The picture '%1' cannot be written: %2").arg(destination, reason));
    }
}

bool FitPictureFile(const QString& source, const QString& destination, const PictureOptimizeOptions& options,
                    bool isThumbnail) {
    StringProperties properties;
    properties.set(QStringLiteral("Source.FileName"), QFileInfo(source).fileName());
    properties.set(QStringLiteral("Source.Path"), source);
    properties.set(QStringLiteral("Destination.FileName"), QFileInfo(destination).fileName());
    properties.set(QStringLiteral("Destination.Path"), destination);
    AddSize(properties, options.Size);
    AddBounds(properties, BitmapBounds{});
    properties.set(QStringLiteral("PictureFit"), FitName(options.Fit));
    try {
        EnsureImagingLibrary();
        const QFileInfo info(source);
        if (!info.isFile())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(source));
        if (info.size() == 0) return false;

        const EncodedPicture picture = EncodedPicture::FromFile(source);
        const ImageProperties imageProperties = PropertiesOf(picture, isThumbnail);
        BitmapTransform transform;
        ImagingHelper::SetBitmapTransformFromImageProperties(&imageProperties, transform, options.Size, options.Fit,
                                                             isThumbnail);
        const BitmapBounds bounds = transform.Bounds;
        AddBounds(properties, bounds);

        VImage image = ApplyTransform(picture, transform);
        bool asJpeg = false; // a padded or captioned picture is a JPEG
        if (NeedsPadding(transform, bounds, options.Size)) {
            try {
                image = Pad(image, bounds, options.Size, options.FillColor);
                asJpeg = true;
            } catch (...) {
                StringProperties padding = PaddingProperties(options.Size, bounds);
                Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP003, QString(), &padding);
            }
        }
        if (!isThumbnail && options.TextOverlay) {
            StringProperties caption = CaptionProperties(options.Size);
            try {
                if (auto captioned = Caption(image, options.Size, *options.TextOverlay, caption)) {
                    image = *captioned;
                    asJpeg = true;
                }
            } catch (...) {
                Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP004, QString(), &caption);
            }
        }
        const QByteArray bytes = EncodePicture(image, asJpeg ? PictureCodec::Jpeg : picture.Codec(),
                                               picture.Orientation() != 0, DefaultJpegQuality);
        WriteWhole(destination, bytes);
        return true;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP001, QString(), &properties);
        return false;
    }
}

// A plain file name: no folder part, nothing that walks out of the folder.
bool IsPlainFileName(const QString& name) {
    try {
        Platform::Storage::ValidateItemName(name);
        return true;
    } catch (const Platform::ArgumentException&) {
        return false;
    }
}

bool CanCreateFileIn(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open();
}

bool CopyWhole(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) return false;
    try {
        WriteWhole(destination, bytes);
        return true;
    } catch (const Platform::Exception&) {
        return false;
    }
}

bool CreateFittedFile(const QString& folder, const QString& file, const QString& name,
                      const std::optional<PictureOptimizeOptions>& options, bool isThumbnail) {
    if (folder.isEmpty() || !IsPlainFileName(name)) return false;
    const QString destination = QDir(folder).filePath(name);
    if (CanCreateFileIn(folder)) return options && FitPictureFile(file, destination, *options, isThumbnail);
    if (CopyWhole(file, destination)) return true;
    if (QFileInfo(destination).isFile()) QFile::remove(destination);
    return false;
}

// A JPEG of the bitmap's colour channels at the highest quality; with
// `thumbnail`, squeezed to 100 x 100.
QByteArray BitmapToJpeg(const QImage& bitmap, bool thumbnail) {
    EnsureImagingLibrary();
    const QImage::Format f = bitmap.format();
    const QImage source = (f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied ||
                           f == QImage::Format_RGB32)
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.sizeInBytes() > std::numeric_limits<std::int32_t>::max())
        throw OverflowException(QStringLiteral("The bitmap is too large."));
    // Blue, green, red, alpha in memory; the alpha channel is ignored.
    const VImage bgra = FromBitmap(source, 4, VIPS_INTERPRETATION_MULTIBAND);
    VImage image = bgra.extract_band(2)
                       .bandjoin(bgra.extract_band(1))
                       .bandjoin(bgra.extract_band(0))
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (thumbnail) image = ScaleTo(image, 100, 100);
    return EncodePicture(image, PictureCodec::Jpeg, false, 100);
}

// Decodes a downloaded picture into a bitmap of the size: blue, green, red
// and alpha bytes, alpha premultiplied, as shown bitmaps hold them.
QImage DecodeToBitmap(const QByteArray& bytes, int width, int height, std::optional<QSize> first) {
    EnsureImagingLibrary();
    if (width <= 0 || height <= 0)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"), QStringLiteral("The bitmap is empty."));
    const EncodedPicture picture = EncodedPicture::FromBytes(bytes);
    const QSize goal = first.value_or(QSize(width, height));
    VImage image = picture.Decode(picture.JpegShrinkFor(std::uint64_t(goal.width()), std::uint64_t(goal.height())));
    if (!picture.CheckedWhole()) image = image.copy_memory();
    image = image.has_alpha() ? image.colourspace(VIPS_INTERPRETATION_sRGB) : ToRgb8(image, Qt::black);
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.width() != goal.width() || image.height() != goal.height())
        image = ScaleTo(image, goal.width(), goal.height());
    if (image.width() != width || image.height() != height) image = ScaleTo(image, width, height);
    const QImage bitmap = ToBitmap(image);
    if (bitmap.isNull())
        throw Platform::NotSupportedException(QStringLiteral("The picture has no bitmap form."));
    return bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QSizeF ImagingHelper::EmptySize() {
    const double inf = std::numeric_limits<double>::infinity();
    return QSizeF(-inf, -inf);
}

bool ImagingHelper::IsEmptySize(const QSizeF& size) {
    return std::isinf(size.width()) && size.width() < 0 && std::isinf(size.height()) && size.height() < 0;
}

std::uint32_t ImagingHelper::RoundToUInt32(double value) {
    if (std::isnan(value) || value < -0.5 || value >= 4294967295.5)
        throw OverflowException(QStringLiteral("Value was either too large or too small for a UInt32."));
    return std::uint32_t(Core::RoundHalfToEven(value));
}

void ImagingHelper::SetBitmapTransformFromImageProperties(const ImageProperties* sourcePictureProperties,
                                                          BitmapTransform& transform, QSizeF size,
                                                          PictureFitOption pictureFit, bool isThumbnail) {
    if (!sourcePictureProperties) throw Platform::ArgumentNullException(QStringLiteral("sourcePictureProperties"));
    const ImageProperties& picture = *sourcePictureProperties;
    if (picture.Width == 0 || picture.Height == 0)
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("Bad source picture properties (W=%1, H=%2).").arg(picture.Width).arg(picture.Height));

    float pw = float(picture.Width), ph = float(picture.Height);
    BitmapBounds b;
    if (!IsEmptySize(size)) {
        const float tw = float(size.width()), th = float(size.height());
        const bool same = pw == tw && ph == th;
        const double rW = double(pw) / double(tw), rH = double(ph) / double(th);
        switch (pictureFit) {
        case PictureFitOption::Fill:
            if (same) break;
            {
                const double s = rH >= rW ? rW : rH;
                pw = float(double(pw) / s);
                ph = float(double(ph) / s);
                b.Width = RoundToUInt32(tw);
                b.Height = RoundToUInt32(th);
                if (rW != rH) {
                    b.X = RoundToUInt32(std::fabs(double(pw) - double(tw))) / 2;
                    b.Y = RoundToUInt32(std::fabs(double(ph) - double(th))) / 2;
                }
            }
            break;
        case PictureFitOption::Fit:
            if (same) break;
            {
                const double s = rH >= rW ? rH : rW;
                pw = float(double(pw) / s);
                ph = float(double(ph) / s);
                b = BitmapBounds{0, 0, RoundToUInt32(pw), RoundToUInt32(ph)};
            }
            break;
        case PictureFitOption::Stretch:
            if (same) break;
            pw = tw;
            ph = th;
            break;
        case PictureFitOption::Tile: throw Platform::NotImplementedException(QStringLiteral("FitOption = Tile"));
        case PictureFitOption::Center: {
            if (same) break;
            const auto o = picture.Orientation;
            const bool turned = !isThumbnail && (o == PhotoOrientation::Rotate270 || o == PhotoOrientation::Rotate90 ||
                                                 o == PhotoOrientation::Transpose || o == PhotoOrientation::Transverse);
            if (pw > tw && !turned) {
                b.Width = RoundToUInt32(tw);
                b.X = RoundToUInt32(double(pw) - double(tw)) / 2;
            } else {
                b.Width = picture.Width;
                b.X = 0;
            }
            if (ph > th && !turned) {
                b.Height = RoundToUInt32(th);
                b.Y = RoundToUInt32(double(ph) - double(th)) / 2;
            } else {
                b.Height = picture.Height;
                b.Y = 0;
            }
            break;
        }
        case PictureFitOption::Span: throw Platform::NotImplementedException(QStringLiteral("FitOption = Span"));
        default: throw Platform::ArgumentOutOfRangeException(QStringLiteral("pictureFit"));
        }
    }

    transform.InterpolationMode = BitmapInterpolationMode::Fant;
    const std::uint32_t w = RoundToUInt32(pw), h = RoundToUInt32(ph);
    if (isThumbnail) {
        transform.ScaledWidth = w;
        transform.ScaledHeight = h;
        transform.Rotation = BitmapRotation::None;
        transform.Flip = BitmapFlip::None;
    } else {
        BitmapRotation rotation = BitmapRotation::None;
        BitmapFlip flip = BitmapFlip::None;
        bool swap = false;
        switch (picture.Orientation) {
        case PhotoOrientation::FlipHorizontal: flip = BitmapFlip::Horizontal; break;
        case PhotoOrientation::Rotate180: rotation = BitmapRotation::Clockwise180Degrees; break;
        case PhotoOrientation::FlipVertical: flip = BitmapFlip::Vertical; break;
        case PhotoOrientation::Transpose:
            rotation = BitmapRotation::Clockwise270Degrees, flip = BitmapFlip::Horizontal, swap = true;
            break;
        case PhotoOrientation::Rotate270: rotation = BitmapRotation::Clockwise90Degrees, swap = true; break;
        case PhotoOrientation::Transverse:
            rotation = BitmapRotation::Clockwise90Degrees, flip = BitmapFlip::Horizontal, swap = true;
            break;
        case PhotoOrientation::Rotate90: rotation = BitmapRotation::Clockwise270Degrees, swap = true; break;
        default: break;
        }
        transform.Rotation = rotation;
        transform.Flip = flip;
        transform.ScaledWidth = swap ? h : w;
        transform.ScaledHeight = swap ? w : h;
    }
    if (b.Width != 0 && b.Height != 0) transform.Bounds = b;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination,
                                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CopyLocalAndOptimizePictureSizeAsync(source, destination, options, false);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination,
                                                                      std::optional<PictureOptimizeOptions> options,
                                                                      bool isThumbnail) {
    if (!options) co_return false;
    auto work = [source, destination, options = *options, isThumbnail] {
        return FitPictureFile(source, destination, options, isThumbnail);
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                      Platform::Storage::StorageFilePtr destination,
                                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CopyLocalAndOptimizePictureSizeAsync(source, destination, options, false);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                      Platform::Storage::StorageFilePtr destination,
                                                                      std::optional<PictureOptimizeOptions> options,
                                                                      bool isThumbnail) {
    auto task = CopyLocalAndOptimizePictureSizeAsync(source ? source->Path() : QString(),
                                                     destination ? destination->Path() : QString(), options,
                                                     isThumbnail);
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::ExtendImageSizeAsync(QByteArray picture, BitmapBounds bounds, QSizeF size,
                                                            QColor color) {
    auto work = [picture, bounds, size, color] {
        try {
            EnsureImagingLibrary();
            const VImage padded = Pad(EncodedPicture::FromBytes(picture).Decode(), bounds, size, color);
            return EncodePicture(padded, PictureCodec::Jpeg, false, DefaultJpegQuality);
        } catch (...) {
            StringProperties properties = PaddingProperties(size, bounds);
            Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP003, QString(), &properties);
            return picture;
        }
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::DrawTextAsync(QByteArray picture, QSizeF size,
                                                     std::optional<PictureTextOverlayOptions> options) {
    if (!options || options->TextToIncrust.trimmed().isEmpty()) co_return picture;
    auto work = [picture, size, overlay = *options] {
        StringProperties properties = CaptionProperties(size);
        try {
            EnsureImagingLibrary();
            const auto captioned = Caption(EncodedPicture::FromBytes(picture).Decode(), size, overlay, properties);
            return captioned ? EncodePicture(*captioned, PictureCodec::Jpeg, false, DefaultJpegQuality) : picture;
        } catch (...) {
            Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP004, QString(), &properties);
            return picture;
        }
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(QString folder, QString file, QString name, QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CreateThumbnailAsync(folder, file, name, options, true);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(QString folder, QString file, QString name,
                                                      std::optional<PictureOptimizeOptions> options,
                                                      bool isThumbnail) {
    auto work = [folder, file, name, options, isThumbnail] {
        return CreateFittedFile(folder, file, name, options, isThumbnail);
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                      Platform::Storage::StorageFilePtr file, QString name,
                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CreateThumbnailAsync(folder, file, name, options, true);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                      Platform::Storage::StorageFilePtr file, QString name,
                                                      std::optional<PictureOptimizeOptions> options,
                                                      bool isThumbnail) {
    auto task = CreateThumbnailAsync(folder ? folder->Path() : QString(), file ? file->Path() : QString(), name,
                                     options, isThumbnail);
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::CreateThumbnailAsync(QImage image) {
    if (image.isNull()) throw Platform::ArgumentNullException(QStringLiteral("image"));
    auto work = [image] { return BitmapToJpeg(image, true); };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<std::optional<QImage>> ImagingHelper::LoadImageAsync(QUrl uri, QSizeF size, bool resize,
                                                                 Core::Enums::NetworkConstraint networkConstraint) {
    if (!Core::Device::IsNetworkAvailable(networkConstraint)) co_return std::nullopt;
    const bool largeFormat = size == QSizeF(3840, 2160) || size == QSizeF(1920, 1200);
    StringProperties properties;
    properties.set(QStringLiteral("ImageUri"), uri.toString());
    properties.set(QStringLiteral("Size"), FormatNumber(size.width()) + QLatin1Char('x') + FormatNumber(size.height()));
    properties.set(QStringLiteral("Resize"), resize ? QStringLiteral("True") : QStringLiteral("False"));
    try {
        // Whole pixels of a real picture: anything else cannot be made a bitmap.
        const auto usable = [](double v) { return std::isfinite(v) && v >= 0 && v <= 65535; };
        if (!usable(size.width()) || !usable(size.height()))
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"));
        auto download = Core::Helpers::HttpHelper::GetPictureStreamAsync(uri, largeFormat, 3, networkConstraint);
        const QByteArray bytes = co_await download;
        const int width = int(std::trunc(size.width())), height = int(std::trunc(size.height()));
        std::optional<QSize> first;
        if (resize) first = QSize(int(RoundToUInt32(size.width())), int(RoundToUInt32(size.height())));
        auto work = [bytes, width, height, first] { return DecodeToBitmap(bytes, width, height, first); };
        auto decoding = RunOnPool(std::move(work));
        co_return co_await decoding;
    } catch (const Core::Exceptions::HttpDownloadException& e) {
        const bool found = e.StatusCode() == Platform::Http::HttpStatusCode::Found;
        if (!largeFormat && !found) Telemetry::TrackException(e, ExceptionCode::IHP005, &properties);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP002, QString(), &properties);
    }
    co_return std::nullopt;
}

QCoro::Task<QSize> ImagingHelper::GetPixelSizeAsync(QString path) {
    auto work = [path] {
        const QFileInfo info(path);
        if (!info.isFile())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(path));
        if (info.size() == 0) return QSize(0, 0);
        EnsureImagingLibrary();
        const EncodedPicture picture = EncodedPicture::FromFile(path);
        return QSize(picture.StoredWidth(), picture.StoredHeight());
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<QImage> ImagingHelper::DecodeBitmapAsync(QString path, QSize size) {
    auto work = [path, size] {
        QFile file(path);
        if (!file.exists())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(path));
        if (!file.open(QIODevice::ReadOnly))
            throw Platform::IOException(QStringLiteral("The picture '%1' cannot be read: %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        return DecodeToBitmap(bytes, size.width(), size.height(), std::nullopt);
    };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::GetStreamOfWriteableImageAsync(QImage image) {
    if (image.isNull()) throw Platform::ArgumentNullException(QStringLiteral("image"));
    auto work = [image] { return BitmapToJpeg(image, false); };
    auto task = RunOnPool(std::move(work));
    co_return co_await task;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
