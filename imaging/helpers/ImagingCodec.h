#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vips/vips8>

namespace Quorvel::BrightmereApp::Imaging::Helpers {

struct JpegStream;

// The formats a picture of ours may come in; a re-encoded picture keeps its
// source's format.
enum class PictureCodec { Bmp, Gif, Jpeg, JpegXr, Png, Tiff };

QString CodecName(PictureCodec codec);

// Starts libvips once per process, with every loader blocked but those of the
// formats above, and without the operation cache (a file rewritten in place
// must never be served from it).
void EnsureImagingLibrary();

// The most pixels a picture may have to be decoded (as many as Pillow takes
// before it calls a picture a decompression bomb); a larger one is refused
// from its header with NotSupportedException, before any decoding.
inline constexpr std::uint64_t MaxPicturePixels = 178956970;
// What the pixels of a picture may take while it is fitted. A JPEG is shrunk
// while it is decoded and stays within it under the pixel limit; a picture of
// another format is refused from its header when it would take more.
inline constexpr std::uint64_t MaxDecodeBytes = std::uint64_t(384) << 20;

// Tells the format from the first bytes of a picture. A format we know but do
// not take (ICO, WebP, HEIF) fails with NotSupportedException "Unknown Codec
// (name)"; anything else fails with FormatException.
PictureCodec DetectCodec(const QByteArray& head);

// An encoded picture in a file or in memory, and the road to its pixels.
class EncodedPicture {
public:
    static EncodedPicture FromFile(const QString& path);
    static EncodedPicture FromBytes(const QByteArray& bytes);

    PictureCodec Codec() const { return codec_; }
    // Size as stored, before any turning.
    int StoredWidth() const { return width_; }
    int StoredHeight() const { return height_; }
    // The orientation tag (1 to 8, as EXIF numbers them), 0 when there is none.
    std::uint32_t Orientation() const { return orientation_; }
    // Whether the file's structure was walked to its end marker when it was
    // opened (PNG), so a cut file never gets this far.
    bool CheckedWhole() const { return codec_ == PictureCodec::Png; }
    // The largest shrink on decoding (8, 4 or 2) that still leaves at least
    // width x height pixels; 1 for any other format or a smaller picture.
    int JpegShrinkFor(std::uint64_t width, std::uint64_t height) const;

    // The pixels, decoded as they are needed, front to back. A JPEG may be
    // shrunk by 2, 4 or 8 while it is decoded. A truncated or corrupt picture
    // fails when its pixels are read. Opening a picture of more than
    // MaxPicturePixels fails already.
    vips::VImage Decode(int jpegShrink = 1) const;
    // Decodes the picture once, at its smallest, keeping nothing: a cut or
    // broken one fails (with vips::VError) whatever its scale.
    void ReadThroughAtItsSmallest() const;
    // The pixels at the smallest size of at least width x height that the
    // decoder reaches by itself: a JPEG in eighths of its size (scaling
    // does the rest, from fewer pixels), any other picture whole. Decoded
    // as Decode does: front to back, failing on a truncated or corrupt JPEG.
    // With `readToEnd`, a JPEG is decoded so that ReadToEnd can read the
    // rows the pixels' users never asked for (a crop's) once they are done.
    vips::VImage DecodeAtLeast(std::uint64_t width, std::uint64_t height, bool readToEnd = false) const;
    // Whether the last DecodeAtLeast with `readToEnd` can be read to its end
    // (libvips' own loader, for CMYK, cannot: hold its pixels instead).
    bool ReadsToEnd() const;
    // Reads that decoding to its last row; fails (IOException) when the
    // JPEG is cut short or corrupt anywhere. Once only, after the pixels
    // are used.
    void ReadToEnd() const;

private:
    EncodedPicture() = default;
    void ReadHeader();
    vips::VSource Source() const;
    std::optional<vips::VImage> DecodeJpegInEighths(int eighths) const;
    // libjpeg's decoder over the picture, nothing read yet; null when the
    // file cannot be opened.
    std::shared_ptr<JpegStream> OpenJpegStream() const;

    std::variant<QString, QByteArray> origin_;
    PictureCodec codec_ = PictureCodec::Jpeg;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t orientation_ = 0;
    mutable std::shared_ptr<JpegStream> rows_;
};

// The bytes the picture's pixels take once decoded.
std::uint64_t PixelBytesOf(const vips::VImage& image);
// The picture decoded into memory, for a step that needs it whole (`step`:
// "decoded", "turned"); refused with NotSupportedException, before anything
// is decoded, when its pixels would take more than MaxDecodeBytes.
vips::VImage HoldWhole(const vips::VImage& image, PictureCodec codec, const char* step);

// Three 8-bit sRGB bands; an alpha band is flattened onto `background`. The
// colour profile goes when the colour model changes.
vips::VImage ToRgb8(vips::VImage image, QColor background);

// 8-bit pixels packed row after row, copied into a picture of that model.
vips::VImage FromPackedMemory(const void* data, size_t size, int width, int height, int bands,
                              VipsInterpretation interpretation);
// The bitmap's pixels (the first `bands` bytes of each, as its format lays
// them out), copied into a picture of that model.
vips::VImage FromBitmap(const QImage& bitmap, int bands, VipsInterpretation interpretation);
// The picture as 8-bit sRGB: RGBA8888 when it has alpha, else RGB888. Null
// for a picture that still has neither 3 nor 4 bands.
QImage ToBitmap(vips::VImage image);

// Encodes the picture in the format. The metadata kept is the colour profile,
// and the orientation tag, written as upright (1), when `markUpright` is set.
QByteArray EncodePicture(vips::VImage image, PictureCodec codec, bool markUpright, int jpegQuality);

// JPEG quality of the pictures we write.
inline constexpr int DefaultJpegQuality = 90;

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
