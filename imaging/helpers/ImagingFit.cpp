// The fit geometry: where a picture is scaled, turned and cropped to, in
// plain arithmetic.
#include "imaging/helpers/ImagingHelper.h"

#include <cmath>
#include <limits>

#include "core/Rounding.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Data::Pictures::PictureFitOption;

// Works out from a picture's size, its orientation and a target box the scaled size, crop,
// rotation and flip, touching no pixels. The fit is chosen in floating point, then each side goes
// through a rounding that throws instead of wrapping. A target of minus infinity on both sides
// means no target: the picture keeps its size and only its orientation is handled. The result goes
// into the caller's transform, and choices that cannot be fitted throw before anything is written
// there.
QSizeF ImagingHelper::EmptySize() {
    const double inf = std::numeric_limits<double>::infinity();
    return QSizeF(-inf, -inf);
}

// Both sides must be minus infinity; a 0 x 0 size counts as a real target.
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
    // With a zero side the smaller ratio would be 0, and Fill would divide 0 by 0.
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
                // The smaller ratio makes the picture cover the target, and the excess is cropped
                // evenly. For 4000 x 3000 into 1000 x 1000 the ratios are 4 and 3; dividing by 3
                // gives 1333.33 x 1000, and X is 333 / 2 = 166 in whole numbers.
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
                // The larger ratio keeps the whole picture inside: the same 4000 x 3000 is divided
                // by 4, to 1000 x 750.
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
            // Center crops without scaling: 4000 x 800 in 1000 x 1000 starts at X = 1500 and keeps
            // its 800 rows. A picture due for a quarter turn is not cropped.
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
        // A quarter turn trades the sides, so a fitted 1000 x 750 is handed over as 750 x 1000;
        // the bounds are not swapped.
        transform.ScaledWidth = swap ? h : w;
        transform.ScaledHeight = swap ? w : h;
    }
    // Stretch, equal sizes and an empty target work out no crop, so a reused transform keeps its
    // earlier Bounds.
    if (b.Width != 0 && b.Height != 0) transform.Bounds = b;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
