#pragma once
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// The limit of a step that turns a JPEG into other JPEGs: what libjpeg-turbo
// on its own takes to decode the file at the scale the step decodes it and to
// encode each file the step writes at its size, on one thread (the Huffman
// data of a file without restart markers cannot be split between threads).
// No step of ours can take less.
namespace Brightmere::Bench {

// The pixels as libjpeg gives them: packed RGB rows.
struct LibjpegPixels {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
};

// The file decoded at `eighths` / 8 of its size; none when it cannot be.
std::optional<LibjpegPixels> DecodeWithLibjpeg(const QString& path, unsigned eighths);

// The top left `size` of the pixels (no more than they hold) encoded at our
// quality, the chroma halved both ways as ours is; the encoded bytes, 0 when
// nothing came out.
unsigned long EncodeWithLibjpeg(const LibjpegPixels& pixels, QSize size);

// Both: the file decoded at `eighths` / 8, then each of `outputs` encoded from
// it; false when the file cannot be decoded.
bool DecodeAndEncodeWithLibjpeg(const QString& path, unsigned eighths, const std::vector<QSize>& outputs);

} // namespace Brightmere::Bench
