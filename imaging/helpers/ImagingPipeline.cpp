#include "imaging/helpers/internal/ImagingPipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Rounding.h"
#include "imaging/helpers/ImagingTextLayout.h"
#include "imaging/helpers/internal/ImagingReport.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

using Core::StringProperties;
using vips::VImage;

namespace {

std::vector<double> Rgb(const QColor& c) { return {double(c.red()), double(c.green()), double(c.blue())}; }

// A canvas dimension: a whole, positive number of pixels.
int CanvasLength(double length, const char* name) {
    const std::uint32_t pixels = ImagingHelper::RoundToUInt32(double(float(length)));
    if (pixels == 0 || pixels > std::uint32_t(VIPS_MAX_COORD))
        throw Platform::ArgumentOutOfRangeException(QString::fromLatin1(name),
                                                    QStringLiteral("The picture size is not drawable."));
    return int(pixels);
}

} // namespace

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

namespace {

// The decoded picture, read to its end before libvips' resize can lose a
// decoding failure on the way: held in memory, or, where that would take more
// than a fit may hold, a JPEG is read through once at its smallest (libjpeg
// meets a cut stream at any scale) and then decoded again as it is needed.
VImage DecodedToItsEnd(const EncodedPicture& picture, VImage image) {
    if (picture.Codec() != PictureCodec::Jpeg || PixelBytesOf(image) <= MaxDecodeBytes)
        return HoldWhole(image, picture.Codec(), "decoded");
    picture.ReadThroughAtItsSmallest();
    return image;
}

// The part of the picture before it is flipped and turned that becomes
// `bounds` after.
BitmapBounds UnturnedBounds(const BitmapBounds& b, std::uint32_t width, std::uint32_t height,
                            const BitmapTransform& t) {
    BitmapBounds s = b;
    switch (t.Rotation) {
    case BitmapRotation::Clockwise90Degrees: s = {b.Y, height - b.X - b.Width, b.Height, b.Width}; break;
    case BitmapRotation::Clockwise180Degrees:
        s = {width - b.X - b.Width, height - b.Y - b.Height, b.Width, b.Height};
        break;
    case BitmapRotation::Clockwise270Degrees: s = {width - b.Y - b.Height, b.X, b.Height, b.Width}; break;
    case BitmapRotation::None: break;
    }
    if (t.Flip == BitmapFlip::Horizontal) s.X = width - s.X - s.Width;
    if (t.Flip == BitmapFlip::Vertical) s.Y = height - s.Y - s.Height;
    return s;
}

void FreeShrunk(VipsImage*, void* pixels) { g_free(pixels); }

// Pixels held in memory shrunk by a whole factor, averaged as libvips'
// shrink averages them (down the columns first, then along the rows, each
// rounded to the nearest; the last row and column repeated to fill the
// last box). libvips' own, fed tile by tile, clears a buffer as wide as the
// picture for every row of every tile, which costs more than the shrink.
VImage ShrinkHeld(const VImage& held, int factor) {
    if (held.format() != VIPS_FORMAT_UCHAR || held.get_image()->dtype != VIPS_IMAGE_SETBUF)
        return held.shrink(double(factor), double(factor));
    const int width = held.width(), height = held.height(), bands = held.bands();
    const int outWidth = std::max(1, int(std::lround(double(width) / factor)));
    const int outHeight = std::max(1, int(std::lround(double(height) / factor)));
    const auto* in = static_cast<const unsigned char*>(held.get_image()->data);
    const size_t inRow = size_t(width) * size_t(bands), outRow = size_t(outWidth) * size_t(bands);
    const size_t outSize = outRow * size_t(outHeight);
    auto* out = static_cast<unsigned char*>(g_malloc(outSize)); // the shrunk picture's own, freed with it
    std::vector<unsigned char> column(inRow);
    std::vector<int> sum(inRow);
    for (int y = 0; y < outHeight; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const unsigned char* row = in + size_t(std::min(y * factor + k, height - 1)) * inRow;
            for (size_t i = 0; i < inRow; ++i) sum[i] += row[i];
        }
        for (size_t i = 0; i < inRow; ++i) column[i] = static_cast<unsigned char>((sum[i] + factor / 2) / factor);
        unsigned char* q = out + size_t(y) * outRow;
        for (int x = 0; x < outWidth; ++x)
            for (int b = 0; b < bands; ++b) {
                int total = 0;
                for (int k = 0; k < factor; ++k) total += column[size_t(std::min(x * factor + k, width - 1)) * bands + b];
                q[size_t(x) * bands + b] = static_cast<unsigned char>((total + factor / 2) / factor);
            }
    }
    VipsImage* raw = vips_image_new_from_memory(out, outSize, outWidth, outHeight, bands, VIPS_FORMAT_UCHAR);
    if (!raw) {
        g_free(out);
        throw vips::VError();
    }
    g_signal_connect(raw, "postclose", G_CALLBACK(FreeShrunk), out);
    VImage shrunk = VImage(raw).copy(VImage::option()
                                         ->set("interpretation", held.interpretation())
                                         ->set("xres", held.xres())
                                         ->set("yres", held.yres()));
    if (held.get_typeof(VIPS_META_ICC_NAME)) {
        size_t length = 0;
        const void* profile = held.get_blob(VIPS_META_ICC_NAME, &length);
        vips_image_set_blob_copy(shrunk.get_image(), VIPS_META_ICC_NAME, profile, length);
    }
    return shrunk;
}

} // namespace

// Decodes, scales, turns and crops the picture as the transform says. A JPEG
// is shrunk while it is decoded as far as the scaled size allows.
VImage ApplyTransform(const EncodedPicture& picture, const BitmapTransform& t, bool knownWhole, const VImage* decoded) {
    const std::uint64_t sw = t.ScaledWidth, sh = t.ScaledHeight;
    if (sw == 0 || sh == 0 || sw > std::uint64_t(VIPS_MAX_COORD) || sh > std::uint64_t(VIPS_MAX_COORD))
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"),
                                                    QStringLiteral("The scaled picture size is not drawable."));
    const bool large = decoded && std::uint64_t(decoded->width()) >= sw && std::uint64_t(decoded->height()) >= sh;
    VImage image;
    if (large) {
        // Shrunk by whole pixels first, as the decoder would have shrunk it:
        // Lanczos over every pixel of a much larger picture costs far more.
        const std::uint64_t whole =
            std::min(std::uint64_t(decoded->width()) / sw, std::uint64_t(decoded->height()) / sh);
        image = whole >= 2 ? ShrinkHeld(*decoded, int(whole)) : *decoded;
    } else {
        image = picture.DecodeAtLeast(sw, sh, !knownWhole);
    }
    knownWhole = knownWhole || large;
    if (std::uint64_t(image.width()) != sw || std::uint64_t(image.height()) != sh) {
        // libvips' resize can lose a decoding failure on the way. A PNG was
        // checked whole before, a JPEG in eighths is read to its end once it
        // is used (ReadToEnd); any other picture is read to its end first.
        if (!picture.CheckedWhole() && !knownWhole && !picture.ReadsToEnd()) image = DecodedToItsEnd(picture, image);
        image = ScaleTo(image, int(sw), int(sh));
    }
    const BitmapBounds& b = t.Bounds;
    const bool cropped = b.Width != 0 && b.Height != 0;
    const bool swapped =
        t.Rotation == BitmapRotation::Clockwise90Degrees || t.Rotation == BitmapRotation::Clockwise270Degrees;
    const std::uint64_t width = std::uint64_t(swapped ? image.height() : image.width());
    const std::uint64_t height = std::uint64_t(swapped ? image.width() : image.height());
    if (cropped && (std::uint64_t(b.X) + b.Width > width || std::uint64_t(b.Y) + b.Height > height))
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("Bounds"),
                                                    QStringLiteral("The crop bounds leave the picture."));
    if (t.Rotation != BitmapRotation::None || t.Flip == BitmapFlip::Vertical) {
        // Turning needs the whole picture, as the decoder reads front to back
        // only: only the part that is kept is held, cut out before.
        if (cropped) {
            const BitmapBounds s = UnturnedBounds(b, std::uint32_t(image.width()), std::uint32_t(image.height()), t);
            image = image.extract_area(int(s.X), int(s.Y), int(s.Width), int(s.Height));
        }
        image = HoldWhole(image, picture.Codec(), "turned");
        if (t.Flip == BitmapFlip::Horizontal) image = image.flip(VIPS_DIRECTION_HORIZONTAL);
        if (t.Flip == BitmapFlip::Vertical) image = image.flip(VIPS_DIRECTION_VERTICAL);
        switch (t.Rotation) {
        case BitmapRotation::Clockwise90Degrees: image = image.rot(VIPS_ANGLE_D90); break;
        case BitmapRotation::Clockwise180Degrees: image = image.rot(VIPS_ANGLE_D180); break;
        case BitmapRotation::Clockwise270Degrees: image = image.rot(VIPS_ANGLE_D270); break;
        case BitmapRotation::None: break;
        }
        return image;
    }
    if (t.Flip == BitmapFlip::Horizontal) image = image.flip(VIPS_DIRECTION_HORIZONTAL);
    if (cropped) image = image.extract_area(int(b.X), int(b.Y), int(b.Width), int(b.Height));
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

// A JPEG of the bitmap's colour channels at the highest quality; with
// `thumbnail`, squeezed to 100 x 100.
QByteArray BitmapToJpeg(const QImage& bitmap, bool thumbnail) {
    EnsureImagingLibrary();
    const QImage::Format f = bitmap.format();
    const QImage source =
        (f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32)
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
QImage DecodeToBitmap(const QByteArray& bytes, int width, int height, std::optional<QSize> first, QSize* ownSize) {
    EnsureImagingLibrary();
    if (width <= 0 || height <= 0)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"), QStringLiteral("The bitmap is empty."));
    const EncodedPicture picture = EncodedPicture::FromBytes(bytes);
    if (ownSize) *ownSize = QSize(picture.StoredWidth(), picture.StoredHeight());
    const QSize goal = first.value_or(QSize(width, height));
    VImage image = picture.DecodeAtLeast(std::uint64_t(goal.width()), std::uint64_t(goal.height()));
    if (!picture.CheckedWhole()) image = DecodedToItsEnd(picture, image);
    image = image.has_alpha() ? image.colourspace(VIPS_INTERPRETATION_sRGB) : ToRgb8(image, Qt::black);
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.width() != goal.width() || image.height() != goal.height())
        image = ScaleTo(image, goal.width(), goal.height());
    if (image.width() != width || image.height() != height) image = ScaleTo(image, width, height);
    const QImage bitmap = ToBitmap(image);
    if (bitmap.isNull()) throw Platform::NotSupportedException(QStringLiteral("The picture has no bitmap form."));
    return bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
