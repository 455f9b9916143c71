/*
 * Computes an RGB picture from pixel coordinates with libvips and saves it as a JPEG named after
 * its size, so a later call for the same folder and size returns the earlier file.
 */
#include "BenchPictures.h"

#include <QDir>
#include <QFileInfo>
#include <vips/vips8>

#include "imaging/helpers/ImagingCodec.h"

namespace Brightmere::Bench {

using vips::VImage;

QString PhotoLikeJpeg(const QString& folder, int width, int height) {
    Quorvel::BrightmereApp::Imaging::Helpers::EnsureImagingLibrary();
    const QString path = QDir(folder).filePath(QStringLiteral("photo-%1x%2.jpg").arg(width).arg(height));
    // A missing file also reports size 0, so it and an empty leftover are both drawn anew.
    if (QFileInfo(path).size() > 0) return path;
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy.extract_band(0), y = xy.extract_band(1);
    const double sx = 6.2832 / width, sy = 6.2832 / height;
    // Three smooth colour fields, a few soft discs, and grain.
    const VImage r = (x * (3 * sx)).sin() * 60 + (y * (2 * sy)).cos() * 40 + 128;
    const VImage g = ((x + y) * (2.5 * sx)).sin() * 70 + 120;
    const VImage b = (y * (4 * sy)).sin() * 50 + (x * (1.5 * sx)).cos() * 50 + 110;
    VImage image = r.bandjoin(g).bandjoin(b);
    const VImage cx = x - width * 0.6, cy = y - height * 0.4;
    // The radius is a fifth of the height, since 0.2 squared is 0.04: 432 pixels at height 2160.
    const VImage disc = ((cx * cx + cy * cy) < double(height) * height * 0.04).ifthenelse(40, 0);
    // The noise has a mean of 128 by default; subtracting 128 leaves grain centred on zero.
    image = image + disc + VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)) - 128;
    image = image.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    image.jpegsave(QFile::encodeName(path).constData(),
                   VImage::option()->set("Q", 90)->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON));
    return path;
}

} // namespace Brightmere::Bench
