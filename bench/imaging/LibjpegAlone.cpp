/*
 * Drives libjpeg directly, with no imaging layer between: a file is decoded into one packed RGB
 * buffer, and crops of that buffer are encoded to memory, where only the byte count is kept. The
 * combined function decodes once and reuses the pixels for each output.
 */
#include "LibjpegAlone.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace Brightmere::Bench {

std::optional<LibjpegPixels> DecodeWithLibjpeg(const QString& path, unsigned eighths) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return std::nullopt;
    jpeg_decompress_struct in{};
    jpeg_error_mgr errors{};
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_stdio_src(&in, file);
    jpeg_read_header(&in, TRUE);
    in.out_color_space = JCS_RGB;
    // The scale is applied during decoding: with 4 eighths, a 6000 x 4000 file comes out as 3000 x
    // 2000.
    in.scale_num = eighths;
    in.scale_denom = 8;
    jpeg_start_decompress(&in);
    LibjpegPixels pixels;
    // The output size is settled by jpeg_start_decompress, so the buffer can only be sized after
    // it.
    pixels.width = in.output_width;
    pixels.height = in.output_height;
    pixels.rgb.resize(size_t(pixels.width) * pixels.height * 3);
    while (in.output_scanline < pixels.height) {
        JSAMPROW row = pixels.rgb.data() + size_t(in.output_scanline) * pixels.width * 3;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    std::fclose(file);
    return pixels;
}

unsigned long EncodeWithLibjpeg(const LibjpegPixels& pixels, QSize size) {
    jpeg_compress_struct out{};
    jpeg_error_mgr errors{};
    out.err = jpeg_std_error(&errors);
    jpeg_create_compress(&out);
    // Given a null buffer, jpeg_mem_dest allocates and grows its own, which the caller must free.
    unsigned char* encoded = nullptr;
    unsigned long bytes = 0;
    jpeg_mem_dest(&out, &encoded, &bytes);
    out.image_width = std::min(pixels.width, unsigned(size.width()));
    out.image_height = std::min(pixels.height, unsigned(size.height()));
    out.input_components = 3;
    out.in_color_space = JCS_RGB;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 90, TRUE); // libjpeg's defaults halve the chroma both ways, as ours
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < out.image_height) {
        // Rows are stepped by the full source width even when image_width is smaller, which is
        // what crops to the left edge. The cast is there because libjpeg takes non-const rows.
        auto* row = const_cast<JSAMPROW>(pixels.rgb.data() + size_t(out.next_scanline) * pixels.width * 3);
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    std::free(encoded);
    return bytes;
}

bool DecodeAndEncodeWithLibjpeg(const QString& path, unsigned eighths, const std::vector<QSize>& outputs) {
    const std::optional<LibjpegPixels> pixels = DecodeWithLibjpeg(path, eighths);
    if (!pixels) return false;
    bool encoded = true;
    // The encoder call stands left of the &&, so the remaining sizes are still encoded after one
    // yields 0.
    for (const QSize& size : outputs) encoded = EncodeWithLibjpeg(*pixels, size) > 0 && encoded;
    return encoded;
}

} // namespace Brightmere::Bench
