#include "imaging/helpers/ImagingCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "imaging/ImagingLog.h"
#include "platform/Exception.h"
#include "platform/System/ImagingEnvironment.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Platform::FormatException;
using Platform::IOException;
using Platform::NotSupportedException;
using vips::VImage;

namespace {

vips::VOption* Options() { return VImage::option(); }

QString VipsMessage(const vips::VError& error) { return QString::fromUtf8(error.what()).trimmed(); }

// Turns a libvips failure into ours, keeping its text.
[[noreturn]] void RethrowVips(const vips::VError& error, const QString& what) {
    throw IOException(QStringLiteral("%1: %2").arg(what, VipsMessage(error)));
}

QByteArray BlobToBytes(VipsBlob* blob) {
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(length));
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    return bytes;
}

// BMP has no trusted loader in libvips: Qt's own reader and writer do it.
VImage DecodeBmp(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    if (image.isNull())
        throw FormatException(QStringLiteral("The BMP picture cannot be decoded: %1").arg(reader.errorString()));
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888); // in place where Qt can
    return FromBitmap(image, alpha ? 4 : 3, VIPS_INTERPRETATION_sRGB);
}

QByteArray EncodeBmp(const VImage& image) {
    const QImage bitmap = ToBitmap(image);
    if (bitmap.isNull()) throw NotSupportedException(QStringLiteral("The picture cannot be written as BMP."));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    const bool ok = writer.write(bitmap.hasAlphaChannel() ? bitmap.convertToFormat(QImage::Format_ARGB32) : bitmap);
    if (!ok) throw IOException(QStringLiteral("The BMP picture cannot be written: %1").arg(writer.errorString()));
    return bytes;
}

bool StartsWith(const QByteArray& head, const char* magic, int offset = 0) {
    const auto n = qsizetype(std::strlen(magic));
    return head.size() >= offset + n && std::memcmp(head.constData() + offset, magic, size_t(n)) == 0;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Walks the chunks of a PNG to its end chunk.
bool PngIsComplete(const unsigned char* data, size_t size) {
    size_t i = 8;
    while (i + 8 <= size) {
        const size_t length = BigEndian(data + i, 4);
        if (std::memcmp(data + i + 4, "IEND", 4) == 0) return true;
        i += 12 + length;
    }
    return false;
}

std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// How many pixels the LZW data of one GIF frame gives, counted without
// keeping them (only the length of each table entry matters). Stops at
// `wanted`; less means the data ends, or breaks, before the frame's pixels do.
std::uint64_t GifPixelsIn(const unsigned char* data, size_t size, size_t& i, std::uint64_t wanted) {
    if (i >= size) return 0;
    const int minimum = data[i++];
    if (minimum < 2 || minimum > 8) return 0;
    const std::uint32_t clear = 1u << minimum, end = clear + 1;
    std::vector<std::uint32_t> length(4096, 1);
    std::uint32_t next = end + 1, previous = 0;
    int codeSize = minimum + 1;
    bool first = true;
    std::uint64_t pixels = 0;
    std::uint32_t bits = 0;
    int held = 0;
    while (i < size) {
        const size_t count = data[i++];
        if (count == 0) return pixels; // the frame's data ends
        if (i + count > size) return pixels;
        for (size_t k = 0; k < count; ++k) {
            bits |= std::uint32_t(data[i + k]) << held;
            held += 8;
            while (held >= codeSize) {
                const std::uint32_t code = bits & ((1u << codeSize) - 1);
                bits >>= codeSize;
                held -= codeSize;
                if (code == clear) {
                    next = end + 1;
                    codeSize = minimum + 1;
                    first = true;
                    continue;
                }
                if (code == end) return pixels;
                if (first) {
                    if (code >= clear) return pixels; // no string to start from
                    pixels += 1;
                    first = false;
                } else {
                    if (code > next) return pixels; // no such entry yet
                    const std::uint32_t got = code < clear ? 1 : code == next ? length[previous] + 1 : length[code];
                    pixels += got;
                    if (next < 4096) {
                        length[next] = length[previous] + 1;
                        if (++next == (1u << codeSize) && codeSize < 12) ++codeSize;
                    }
                }
                previous = code;
                if (pixels >= wanted) return pixels;
            }
        }
        i += count;
    }
    return pixels;
}

// Walks a GIF to its first frame and counts the pixels its data gives: a GIF
// whose data ends before its pixels do is otherwise shown, the rest made up.
bool GifIsComplete(const unsigned char* data, size_t size) {
    if (size < 13) return false;
    size_t i = 13;
    if (data[10] & 0x80) i += 3u << ((data[10] & 7) + 1); // the global colour table
    while (i < size) {
        const unsigned char kind = data[i++];
        if (kind == 0x21) { // an extension: its label, then sub-blocks
            if (++i > size) return false;
            while (i < size && data[i] != 0) i += size_t(data[i]) + 1;
            if (i >= size) return false;
            ++i;
        } else if (kind == 0x2C) { // the first frame
            if (i + 9 > size) return false;
            const std::uint64_t pixels = std::uint64_t(LittleEndian(data + i + 4, 2)) * LittleEndian(data + i + 6, 2);
            const unsigned char flags = data[i + 8];
            i += 9;
            if (flags & 0x80) i += 3u << ((flags & 7) + 1);
            return GifPixelsIn(data, size, i, pixels) >= pixels;
        } else {
            return false; // the end, or something no GIF holds, before any frame
        }
    }
    return false;
}

// An RLE8 or RLE4 stream gives every row it claims, or ends itself with its
// end-of-bitmap mark; one that runs out before is cut short (Qt's reader
// leaves the rest blank). Skipped pixels are the encoder's own choice.
bool RleIsComplete(const unsigned char* data, size_t size, size_t i, std::uint64_t width, std::uint64_t rows,
                   bool fourBits) {
    std::uint64_t x = 0, y = 0;
    while (y < rows) {
        if (i + 2 > size) return y + 1 == rows && x >= width; // the last row full, only its marks missing
        const unsigned count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) { // a run of one value (or of two, alternating, in RLE4)
            x += count;
        } else if (value == 0) { // the end of a row
            x = 0;
            ++y;
        } else if (value == 1) { // the end of the picture
            return true;
        } else if (value == 2) { // a move right and up
            if (i + 2 > size) return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else { // `value` pixels as they are, padded to a 16-bit boundary
            const size_t bytes = fourBits ? (value + 1) / 2 : value;
            i += (bytes + 1) & ~size_t(1);
            if (i > size) return false;
            x += value;
        }
    }
    return true;
}

// A BMP holds every row it claims; Qt's reader would make up the missing
// ones.
bool BmpIsComplete(const unsigned char* data, size_t size) {
    if (size < 18) return false;
    const std::uint32_t offset = LittleEndian(data + 10, 4), header = LittleEndian(data + 14, 4);
    if (header < 40) return true; // the old OS/2 header: left to the reader
    if (size < 34) return false;
    const std::int32_t height = std::int32_t(LittleEndian(data + 22, 4));
    const std::uint64_t width = LittleEndian(data + 18, 4), bitsPerPixel = LittleEndian(data + 28, 2);
    const std::uint32_t compression = LittleEndian(data + 30, 4);
    const std::uint64_t rows = std::uint64_t(height < 0 ? -std::int64_t(height) : height);
    if (compression == 1 || compression == 2)
        return offset < size && RleIsComplete(data, size, offset, width, rows, compression == 2);
    if (compression != 0 && compression != 3) return true; // the reader refuses what it cannot read
    const std::uint64_t row = (width * bitsPerPixel + 31) / 32 * 4;
    return std::uint64_t(offset) + row * rows <= size;
}

void RequireComplete(PictureCodec codec, const unsigned char* data, size_t size) {
    const bool whole = codec == PictureCodec::Png   ? PngIsComplete(data, size)
                       : codec == PictureCodec::Gif ? GifIsComplete(data, size)
                       : codec == PictureCodec::Bmp ? BmpIsComplete(data, size)
                                                    : true;
    if (!whole) throw FormatException(QStringLiteral("The %1 picture is cut short.").arg(CodecName(codec)));
}

// The bytes a fit may hold at its peak for each pixel of a picture whose
// decoded pixels take `pixelBytes`: a JPEG is shrunk while it is decoded, so
// only the pixel limit bounds its rows (the coefficients a progressive one
// gathers are counted from its header, GatheredScanBytes); any other format
// is decoded whole and held once more while it is scaled or turned, a GIF
// beside the decoder's own four-byte frame, a BMP beside Qt's 32-bit bitmap.
std::uint64_t PeakBytesPerPixel(PictureCodec codec, std::uint64_t pixelBytes) {
    switch (codec) {
    case PictureCodec::Gif: return 4 + pixelBytes;
    case PictureCodec::Bmp: return 4 + 2 * pixelBytes;
    case PictureCodec::Png:
    case PictureCodec::Tiff: return 2 * pixelBytes;
    default: return 0;
    }
}

NotSupportedException TooLargeFor(PictureCodec codec, std::uint64_t width, std::uint64_t height, const char* step) {
    return NotSupportedException(
        QStringLiteral("The %1 picture is too large: %2 x %3 pixels cannot be %4 within %5 MiB.")
            .arg(CodecName(codec))
            .arg(width)
            .arg(height)
            .arg(QLatin1String(step))
            .arg(MaxDecodeBytes >> 20));
}

// Refused before anything is decoded: a few bytes may claim more pixels than
// the machine has memory for.
void RequireDecodable(PictureCodec codec, std::uint64_t width, std::uint64_t height, std::uint64_t pixelBytes) {
    if (width * height > MaxPicturePixels)
        throw NotSupportedException(
            QStringLiteral("The %1 picture is too large: %2 x %3 pixels is more than the limit of %4 pixels.")
                .arg(CodecName(codec))
                .arg(width)
                .arg(height)
                .arg(MaxPicturePixels));
    if (width * height * PeakBytesPerPixel(codec, pixelBytes) > MaxDecodeBytes)
        throw TooLargeFor(codec, width, height, "decoded");
}

// A JPEG decoded by libjpeg itself in eighths of its size (libvips' loader
// only halves), row by row as libvips asks for the pixels, and read to its
// end afterwards if asked. Warnings fail like errors, as the loader is told
// to: a cut file never passes as whole.
struct JpegFailure {
    jpeg_error_mgr manager; // first: libjpeg hands this back as the whole
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    failure->manager.format_message(info, failure->text);
    std::longjmp(failure->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) OnJpegError(info); // a warning: corrupt or missing data
}

} // namespace

struct JpegStream {
    std::FILE* file = nullptr; // read a buffer at a time: a mapping would count whole in the peak
    QByteArray bytes;
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    bool created = false;
    bool failed = false;
    std::mutex mutex;

    ~JpegStream() {
        if (created) jpeg_destroy_decompress(&info);
        if (file) std::fclose(file);
    }
};

namespace {

// The stream's source set and its header read; may jump back to the
// caller's setjmp.
void ReadJpegHeader(JpegStream* s) {
    if (s->file) jpeg_stdio_src(&s->info, s->file);
    else
        jpeg_mem_src(&s->info, reinterpret_cast<const unsigned char*>(s->bytes.constData()),
                     static_cast<unsigned long>(s->bytes.size()));
    jpeg_read_header(&s->info, TRUE);
}

// Plain C steps only between setjmp and a jump back: nothing there to unwind.
bool StartJpeg(JpegStream* s, int eighths) {
    if (setjmp(s->failure.jump)) return false;
    ReadJpegHeader(s);
    const J_COLOR_SPACE space = s->info.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) return false;
    s->info.out_color_space = space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    s->info.scale_num = unsigned(eighths);
    s->info.scale_denom = 8;
    jpeg_start_decompress(&s->info);
    return true;
}

bool ReadJpegRows(JpegStream* s, VipsRegion* out, const VipsRect* r) {
    if (setjmp(s->failure.jump)) return false;
    for (int y = r->top; y < r->top + r->height; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(VIPS_REGION_ADDR(out, 0, y));
        if (jpeg_read_scanlines(&s->info, &row, 1) != 1) {
            std::snprintf(s->failure.text, sizeof s->failure.text, "the data ends before row %d", y);
            return false;
        }
    }
    return true;
}

// The rows nobody asked for, dropped: their Huffman data is decoded, so a cut
// or corrupt stream fails there as anywhere, but not turned into pixels. The
// last row is read as any other, since libjpeg skips to the very end without
// decoding anything.
bool SkipJpegRows(JpegStream* s, JSAMPROW row) {
    if (setjmp(s->failure.jump)) return false;
    if (s->info.output_scanline + 1 < s->info.output_height)
        jpeg_skip_scanlines(&s->info, s->info.output_height - 1 - s->info.output_scanline);
    while (s->info.output_scanline < s->info.output_height)
        if (jpeg_read_scanlines(&s->info, &row, 1) != 1) {
            std::snprintf(s->failure.text, sizeof s->failure.text, "the data ends before its last row");
            return false;
        }
    return true;
}

int GenerateJpegRows(VipsRegion* out, void*, void* a, void*, gboolean*) {
    auto* s = static_cast<JpegStream*>(a);
    const VipsRect* r = &out->valid;
    std::lock_guard lock(s->mutex);
    if (s->failed) {
        vips_error("VipsJpeg", "%s", s->failure.text);
        return -1;
    }
    // Front to back only: the sequential stage in front keeps it so.
    if (r->left != 0 || r->width != int(s->info.output_width) || r->top != int(s->info.output_scanline)) {
        vips_error("VipsJpeg", "out of order read at line %d", r->top);
        return -1;
    }
    if (!ReadJpegRows(s, out, r)) {
        s->failed = true;
        vips_error("VipsJpeg", "%s", s->failure.text);
        return -1;
    }
    return 0;
}

void CloseJpegStream(VipsImage*, void* stream) { delete static_cast<std::shared_ptr<JpegStream>*>(stream); }

// The bytes libjpeg holds while it decodes a JPEG whose scans it must gather
// before any row comes out (progressive, or its components in scans of their
// own): every coefficient of the picture, two bytes each, however small the
// decoded size. Zero for a one-scan JPEG, decoded row by row; false when the
// header cannot be read (the decoder then says why).
bool GatheredScanBytes(JpegStream* s, std::uint64_t* bytes) {
    if (setjmp(s->failure.jump)) return false;
    ReadJpegHeader(s);
    *bytes = 0;
    if (!jpeg_has_multiple_scans(&s->info)) return true;
    for (int c = 0; c < s->info.num_components; ++c) {
        const jpeg_component_info& component = s->info.comp_info[c];
        const auto roundUp = [](std::uint64_t n, std::uint64_t to) { return to ? (n + to - 1) / to * to : n; };
        *bytes += roundUp(component.width_in_blocks, std::uint64_t(component.h_samp_factor)) *
                  roundUp(component.height_in_blocks, std::uint64_t(component.v_samp_factor)) * DCTSIZE2 *
                  sizeof(JCOEF);
    }
    return true;
}

} // namespace

QString CodecName(PictureCodec codec) {
    switch (codec) {
    case PictureCodec::Bmp: return QStringLiteral("BMP");
    case PictureCodec::Gif: return QStringLiteral("GIF");
    case PictureCodec::Jpeg: return QStringLiteral("JPEG");
    case PictureCodec::JpegXr: return QStringLiteral("JPEG XR");
    case PictureCodec::Png: return QStringLiteral("PNG");
    case PictureCodec::Tiff: return QStringLiteral("TIFF");
    }
    return QString::number(int(codec));
}

void EnsureImagingLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        // From its first line on, libvips warns in the imaging log.
        RouteImagingLibraryLog();
        // libvips loads every module of its home at start-up, though only the
        // loaders below are ever allowed; the program's start pointed its home
        // at one without modules. Without that, libvips would load them and
        // write its home into the environment from this thread, beside others.
        if (!Platform::System::ImagingModulesKeptOut())
            throw NotSupportedException(
                QStringLiteral("The imaging library cannot be started: its modules were not kept out at start-up."));
        if (VIPS_INIT("brightmere") != 0)
            throw NotSupportedException(QStringLiteral("The imaging library cannot be started: %1")
                                            .arg(QString::fromUtf8(vips_error_buffer())));
        vips_block_untrusted_set(TRUE);
        vips_operation_block_set("VipsForeignLoad", TRUE);
        for (const char* allowed :
             {"VipsForeignLoadJpeg", "VipsForeignLoadPng", "VipsForeignLoadNsgif", "VipsForeignLoadTiff"})
            vips_operation_block_set(allowed, FALSE);
        vips_cache_set_max(0);
        // Qt's readers refuse a picture by the memory it takes; that follows
        // the pixel limit (four bytes a pixel) instead of Qt's own default.
        QImageReader::setAllocationLimit(int((MaxPicturePixels * 4 >> 20) + 1));
        // The decoders read front to back on one thread; a few workers for
        // scaling and encoding beside them are as fast as many, with less
        // memory, and leave the rest of the machine to the desktop.
        vips_concurrency_set(std::clamp(QThread::idealThreadCount(), 1, 4));
    });
}

PictureCodec DetectCodec(const QByteArray& head) {
    if (StartsWith(head, "\xFF\xD8\xFF")) return PictureCodec::Jpeg;
    if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return PictureCodec::Png;
    if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return PictureCodec::Gif;
    if (head.size() >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                             (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)))
        return PictureCodec::Tiff;
    if (StartsWith(head, "II\xBC")) return PictureCodec::JpegXr;
    if (StartsWith(head, "BM")) return PictureCodec::Bmp;
    // Formats that are recognised but not taken, refused by name.
    if (head.size() >= 4 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0)
        throw NotSupportedException(QStringLiteral("Unknown Codec (ico)"));
    if (StartsWith(head, "RIFF") && StartsWith(head, "WEBP", 8))
        throw NotSupportedException(QStringLiteral("Unknown Codec (webp)"));
    if (StartsWith(head, "ftyp", 4)) throw NotSupportedException(QStringLiteral("Unknown Codec (heif)"));
    throw FormatException(QStringLiteral("The data is not a picture in a known format."));
}

EncodedPicture EncodedPicture::FromFile(const QString& path) {
    EncodedPicture picture;
    picture.origin_ = path;
    picture.ReadHeader();
    return picture;
}

EncodedPicture EncodedPicture::FromBytes(const QByteArray& bytes) {
    EncodedPicture picture;
    picture.origin_ = bytes;
    picture.ReadHeader();
    return picture;
}

vips::VSource EncodedPicture::Source() const {
    try {
        if (const auto* path = std::get_if<QString>(&origin_))
            return vips::VSource::new_from_file(QFile::encodeName(*path).constData());
        const auto& bytes = std::get<QByteArray>(origin_);
        VipsBlob* blob = vips_blob_copy(bytes.constData(), size_t(bytes.size()));
        vips::VSource source = vips::VSource::new_from_blob(blob);
        vips_area_unref(reinterpret_cast<VipsArea*>(blob));
        return source;
    } catch (const vips::VError& e) {
        RethrowVips(e, QStringLiteral("The picture cannot be opened"));
    }
}

void EncodedPicture::ReadHeader() {
    QByteArray head;
    if (const auto* path = std::get_if<QString>(&origin_)) {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw Platform::FileNotFoundException(
                QStringLiteral("The picture '%1' cannot be read: %2").arg(*path, file.errorString()));
        head = file.read(32);
    } else {
        head = std::get<QByteArray>(origin_).left(32);
    }
    codec_ = DetectCodec(head);
    if (codec_ == PictureCodec::JpegXr)
        throw NotSupportedException(QStringLiteral("JPEG XR pictures cannot be decoded on this system."));
    const auto checkWhole = [this] {
        const auto check = [this](const QByteArray& bytes) {
            RequireComplete(codec_, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        };
        if (const auto* path = std::get_if<QString>(&origin_)) {
            QFile file(*path);
            if (!file.open(QIODevice::ReadOnly)) throw IOException(file.errorString());
            const qint64 size = file.size();
            const uchar* data = size > 0 ? file.map(0, size) : nullptr;
            if (data) RequireComplete(codec_, data, size_t(size));
            else check(file.readAll());
        } else {
            check(std::get<QByteArray>(origin_));
        }
    };
    if (codec_ == PictureCodec::Png) checkWhole();
    if (codec_ == PictureCodec::Bmp) {
        QByteArray bytes;
        if (const auto* path = std::get_if<QString>(&origin_)) {
            QFile file(*path);
            if (!file.open(QIODevice::ReadOnly)) throw IOException(file.errorString());
            bytes = file.readAll();
            origin_ = bytes; // decoded from memory from now on
        } else {
            bytes = std::get<QByteArray>(origin_);
        }
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "bmp");
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            throw FormatException(QStringLiteral("The BMP picture cannot be decoded."));
        width_ = size.width();
        height_ = size.height();
        orientation_ = 0;
        RequireDecodable(codec_, std::uint64_t(width_), std::uint64_t(height_),
                         reader.imageFormat() == QImage::Format_ARGB32 ? 4 : 3);
        RequireComplete(codec_, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        return;
    }
    const VImage header = Decode(1); // the header only: pixels are decoded when read
    width_ = header.width();
    height_ = header.height();
    RequireDecodable(codec_, std::uint64_t(width_), std::uint64_t(height_),
                     std::uint64_t(header.bands()) * vips_format_sizeof(header.format()));
    if (codec_ == PictureCodec::Gif) checkWhole(); // once its size is known to be decodable
    if (codec_ == PictureCodec::Jpeg) {
        std::uint64_t gathered = 0;
        const auto stream = OpenJpegStream();
        if (stream && GatheredScanBytes(stream.get(), &gathered) && gathered > MaxDecodeBytes)
            throw TooLargeFor(codec_, std::uint64_t(width_), std::uint64_t(height_), "decoded");
    }
    orientation_ = header.get_typeof(VIPS_META_ORIENTATION) ? std::uint32_t(header.get_int(VIPS_META_ORIENTATION)) : 0;
}

int EncodedPicture::JpegShrinkFor(std::uint64_t width, std::uint64_t height) const {
    if (codec_ == PictureCodec::Jpeg)
        for (int s : {8, 4, 2})
            if (std::uint64_t(width_) >= width * s && std::uint64_t(height_) >= height * s) return s;
    return 1;
}

VImage EncodedPicture::DecodeAtLeast(std::uint64_t width, std::uint64_t height, bool readToEnd) const {
    const int shrink = JpegShrinkFor(width, height);
    if (codec_ != PictureCodec::Jpeg) return Decode(shrink);
    // libjpeg gives ceil(size * eighths / 8) pixels a side.
    int eighths = 8;
    bool exact = false;
    for (int m = 1; m < 8; ++m) {
        const std::uint64_t w = (std::uint64_t(width_) * m + 7) / 8, h = (std::uint64_t(height_) * m + 7) / 8;
        if (w >= width && h >= height) {
            eighths = m;
            exact = w == width && h == height;
            break;
        }
    }
    // Halves are libvips' own; seven eighths decode slower than whole and
    // leave scaling little to save. libjpeg's own reduction is not Lanczos:
    // the scaling after it keeps the look, so an eighth that is already the
    // size is not taken.
    const bool finer = !(eighths == 1 || eighths == 2 || eighths == 4 || eighths >= 7 || exact);
    rows_.reset();
    if (finer || readToEnd)
        if (auto scaled = DecodeJpegInEighths(finer ? eighths : 8 / shrink)) {
            if (!readToEnd) rows_.reset(); // the pixels own the decoder alone
            return *scaled;
        }
    return Decode(shrink); // a colour model of its own (CMYK): libvips' loader
}

bool EncodedPicture::ReadsToEnd() const { return rows_ != nullptr; }

void EncodedPicture::ReadToEnd() const {
    if (!rows_) return;
    const std::shared_ptr<JpegStream> s = std::move(rows_);
    std::vector<JSAMPLE> row(size_t(s->info.output_width) * size_t(std::max(1, s->info.output_components)));
    std::lock_guard lock(s->mutex);
    if (!s->failed && !SkipJpegRows(s.get(), row.data())) s->failed = true;
    if (s->failed)
        throw IOException(QStringLiteral("The JPEG picture cannot be decoded: VipsJpeg: %1")
                              .arg(QString::fromLocal8Bit(s->failure.text).trimmed()));
}

std::shared_ptr<JpegStream> EncodedPicture::OpenJpegStream() const {
    auto stream = std::make_shared<JpegStream>();
    if (const auto* path = std::get_if<QString>(&origin_)) {
        stream->file = std::fopen(QFile::encodeName(*path).constData(), "rbe"); // e: closed on exec
        if (!stream->file) return nullptr;
    } else {
        stream->bytes = std::get<QByteArray>(origin_);
    }
    stream->info.err = jpeg_std_error(&stream->failure.manager);
    stream->failure.manager.error_exit = OnJpegError;
    stream->failure.manager.emit_message = OnJpegMessage;
    jpeg_create_decompress(&stream->info);
    stream->created = true;
    return stream;
}

std::optional<VImage> EncodedPicture::DecodeJpegInEighths(int eighths) const {
    // The header as libvips reads it gives the resolution and the colour
    // profile, as its loader would have set them.
    const VImage header = Decode(1);
    auto stream = OpenJpegStream();
    if (!stream) return std::nullopt;
    if (!StartJpeg(stream.get(), eighths)) return std::nullopt; // left to libvips' loader
    const int w = int(stream->info.output_width), h = int(stream->info.output_height);
    const int bands = stream->info.output_components;
    VipsImage* raw = vips_image_new();
    vips_image_init_fields(raw, w, h, bands, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE,
                           bands == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB, header.xres(),
                           header.yres());
    if (header.get_typeof(VIPS_META_ICC_NAME)) {
        size_t length = 0;
        const void* profile = header.get_blob(VIPS_META_ICC_NAME, &length);
        vips_image_set_blob_copy(raw, VIPS_META_ICC_NAME, profile, length);
    }
    if (orientation_ != 0) vips_image_set_int(raw, VIPS_META_ORIENTATION, int(orientation_));
    g_signal_connect(raw, "close", G_CALLBACK(CloseJpegStream), new std::shared_ptr<JpegStream>(stream));
    VipsImage* rows = nullptr;
    if (vips_image_pipelinev(raw, VIPS_DEMAND_STYLE_FATSTRIP, nullptr) ||
        vips_image_generate(raw, nullptr, GenerateJpegRows, nullptr, stream.get(), nullptr) ||
        vips_sequential(raw, &rows, "tile_height", 8, nullptr)) {
        g_object_unref(raw);
        RethrowVips(vips::VError(), QStringLiteral("The JPEG picture cannot be decoded"));
    }
    g_object_unref(raw);
    rows_ = std::move(stream);
    return VImage(rows);
}

VImage EncodedPicture::Decode(int jpegShrink) const {
    if (codec_ == PictureCodec::Bmp) return DecodeBmp(std::get<QByteArray>(origin_));
    try {
        auto* options = Options()->set("access", VIPS_ACCESS_SEQUENTIAL);
        switch (codec_) {
        case PictureCodec::Jpeg:
            // libjpeg makes up the rows of a cut stream in grey and, when an end
            // marker follows the cut, says so only by a warning: the decoder
            // fails on warnings, so a cut JPEG never passes as whole.
            options->set("fail_on", VIPS_FAIL_ON_WARNING);
            if (jpegShrink > 1) options->set("shrink", jpegShrink);
            return VImage::jpegload_source(Source(), options);
        case PictureCodec::Png: return VImage::pngload_source(Source(), options->set("fail_on", VIPS_FAIL_ON_ERROR));
        case PictureCodec::Gif: return VImage::gifload_source(Source(), options->set("fail_on", VIPS_FAIL_ON_ERROR));
        case PictureCodec::Tiff: return VImage::tiffload_source(Source(), options->set("fail_on", VIPS_FAIL_ON_ERROR));
        default: break;
        }
        delete options;
    } catch (const vips::VError& e) {
        RethrowVips(e, QStringLiteral("The %1 picture cannot be decoded").arg(CodecName(codec_)));
    }
    throw NotSupportedException(QStringLiteral("%1 pictures cannot be decoded on this system.").arg(CodecName(codec_)));
}

std::uint64_t PixelBytesOf(const VImage& image) {
    return std::uint64_t(image.width()) * std::uint64_t(image.height()) * std::uint64_t(image.bands()) *
           vips_format_sizeof(image.format());
}

VImage HoldWhole(const VImage& image, PictureCodec codec, const char* step) {
    if (PixelBytesOf(image) > MaxDecodeBytes)
        throw TooLargeFor(codec, std::uint64_t(image.width()), std::uint64_t(image.height()), step);
    return image.copy_memory();
}

void EncodedPicture::ReadThroughAtItsSmallest() const { (void)Decode(JpegShrinkFor(1, 1)).avg(); }

VImage ToRgb8(VImage image, QColor background) {
    const VipsInterpretation before = image.interpretation();
    if (before == VIPS_INTERPRETATION_MULTIBAND && image.format() == VIPS_FORMAT_UCHAR)
        image = image.copy(
            Options()->set("interpretation", image.bands() >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W));
    const VipsInterpretation model = image.interpretation();
    const bool rgb =
        model == VIPS_INTERPRETATION_sRGB || model == VIPS_INTERPRETATION_RGB || model == VIPS_INTERPRETATION_RGB16;
    if (image.format() != VIPS_FORMAT_UCHAR || !rgb) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.has_alpha())
        image = image.flatten(
            Options()->set("background", std::vector<double>{double(background.red()), double(background.green()),
                                                             double(background.blue())}));
    if (image.bands() > 3) image = image.extract_band(0, Options()->set("n", 3));
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    image = image.copy(Options()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (!rgb && image.get_typeof(VIPS_META_ICC_NAME)) image.remove(VIPS_META_ICC_NAME);
    return image;
}

VImage FromPackedMemory(const void* data, size_t size, int width, int height, int bands,
                        VipsInterpretation interpretation) {
    VipsImage* raw = vips_image_new_from_memory_copy(data, size, width, height, bands, VIPS_FORMAT_UCHAR);
    if (!raw) throw vips::VError();
    return VImage(raw).copy(Options()->set("interpretation", interpretation));
}

VImage FromBitmap(const QImage& bitmap, int bands, VipsInterpretation interpretation) {
    const int width = bitmap.width(), height = bitmap.height();
    const qsizetype row = qsizetype(width) * bands;
    // Rows already packed are taken as they are: one copy less of a large picture.
    if (bitmap.bytesPerLine() == row && bitmap.depth() == bands * 8)
        return FromPackedMemory(bitmap.constBits(), size_t(row) * size_t(height), width, height, bands, interpretation);
    QByteArray packed(row * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) std::memcpy(packed.data() + y * row, bitmap.constScanLine(y), size_t(row));
    return FromPackedMemory(packed.constData(), size_t(packed.size()), width, height, bands, interpretation);
}

QImage ToBitmap(VImage image) {
    image = image.has_alpha() ? image.colourspace(VIPS_INTERPRETATION_sRGB) : ToRgb8(image, Qt::black);
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    const int bands = image.bands();
    if (bands != 3 && bands != 4) return {};
    size_t size = 0;
    void* pixels = image.write_to_memory(&size);
    // The bitmap owns the pixels from here and frees them with libvips' allocator.
    return QImage(static_cast<uchar*>(pixels), image.width(), image.height(), qsizetype(image.width()) * bands,
                  bands == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888, g_free, pixels);
}

QByteArray EncodePicture(VImage image, PictureCodec codec, bool markUpright, int jpegQuality) {
    try {
        image = image.copy();
        if (gchar** fields = vips_image_get_fields(image.get_image())) {
            for (gchar** field = fields; *field; ++field)
                if (std::strcmp(*field, VIPS_META_ICC_NAME) != 0) vips_image_remove(image.get_image(), *field);
            g_strfreev(fields);
        }
        if (markUpright) image.set(VIPS_META_ORIENTATION, 1);
        switch (codec) {
        case PictureCodec::Jpeg: {
            // JPEG has no alpha and eight bits: grey stays grey, the rest becomes sRGB.
            if (image.interpretation() != VIPS_INTERPRETATION_CMYK) {
                if (image.bands() <= 2) {
                    if (image.has_alpha()) image = image.flatten();
                    if (image.format() != VIPS_FORMAT_UCHAR) image = image.colourspace(VIPS_INTERPRETATION_B_W);
                } else if (image.has_alpha() || image.format() != VIPS_FORMAT_UCHAR) {
                    image = ToRgb8(image, Qt::black);
                }
            }
            // Chroma is halved, but at the highest quality.
            const int subsample = jpegQuality >= 100 ? VIPS_FOREIGN_SUBSAMPLE_OFF : VIPS_FOREIGN_SUBSAMPLE_ON;
            return BlobToBytes(
                image.jpegsave_buffer(Options()->set("Q", jpegQuality)->set("subsample_mode", subsample)));
        }
        case PictureCodec::Png: return BlobToBytes(image.pngsave_buffer());
        case PictureCodec::Gif: return BlobToBytes(image.gifsave_buffer());
        case PictureCodec::Tiff: return BlobToBytes(image.tiffsave_buffer());
        case PictureCodec::Bmp: return EncodeBmp(image);
        case PictureCodec::JpegXr: break;
        }
    } catch (const vips::VError& e) {
        RethrowVips(e, QStringLiteral("The %1 picture cannot be encoded").arg(CodecName(codec)));
    }
    throw NotSupportedException(QStringLiteral("%1 pictures cannot be encoded on this system.").arg(CodecName(codec)));
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
