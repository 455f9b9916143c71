#pragma once
#include <QByteArray>
#include <vips/vips8>

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

// `picture` (three 8-bit sRGB bands) with a layer of straight-alpha RGBA
// pixels (`width` x `height`, packed row after row) laid over it, its top
// left corner at (x, y); the part of the layer off the picture is left out.
// Blended as the picture's pixels stream through, in the strips the rest of
// the pipeline works in, so the whole picture is neither copied nor held.
vips::VImage LayOver(const vips::VImage& picture, QByteArray layer, int x, int y, int width, int height);

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
