#pragma once
#include <QString>

namespace Brightmere::Bench {

// Writes a baseline JPEG of the size into the folder (once; an existing file
// is kept) and gives its path. The content is photo-like: smooth shapes with
// grain, so decoding and encoding cost what they cost on real photos.
QString PhotoLikeJpeg(const QString& folder, int width, int height);

} // namespace Brightmere::Bench
