/*
 * Checks how a picture is scaled, cropped, padded, turned and re-encoded to a target size. The
 * geometry tests call the transform arithmetic directly and compare sizes and crop bounds. The
 * file tests write a source picture, run the whole fit through one blocking helper, then read the
 * destination back and compare its format, size, sampled pixels and tags. The refusal tests feed
 * cut or hand-built headers and expect a false result, an unchanged destination and a report with
 * the reason. Peak memory belongs to a whole process, so those fits run in a child that gets its
 * job through environment variables and answers with one printed line.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

#include "imaging/helpers/ImagingCodec.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/helpers/internal/ImagingPipeline.h"
#include "platform/WaitFor.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/support/TestChild.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Pictures::PictureFitOption;
using Imaging::PictureOptimizeOptions;
using Imaging::Helpers::BitmapBounds;
using Imaging::Helpers::BitmapFlip;
using Imaging::Helpers::BitmapInterpolationMode;
using Imaging::Helpers::BitmapRotation;
using Imaging::Helpers::BitmapTransform;
using Imaging::Helpers::ImageProperties;
using Imaging::Helpers::ImagingHelper;
using Imaging::Helpers::PhotoOrientation;
using vips::VImage;

namespace {

// Blocks until the asynchronous fit has finished, so a caller may read the destination or the
// reports right after it. False means the fit was refused or failed; an empty optional is passed
// on as it is and also gives false.
bool Fit(const QString& source, const QString& destination, std::optional<PictureOptimizeOptions> options,
         bool isThumbnail = false) {
    return Platform::WaitFor(
        ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(source, destination, std::move(options), isThumbnail));
}

// The fill colour shows only where the fit leaves bands or the source is transparent, so tests
// that have neither leave it at black.
PictureOptimizeOptions Options(QSizeF size, PictureFitOption fit, QColor fill = QColor(0, 0, 0)) {
    PictureOptimizeOptions options(size);
    options.Fit = fit;
    options.FillColor = fill;
    return options;
}

// Takes the properties by value so that a braced temporary can be passed and its address stays
// valid during the call. The transform starts default-constructed, which is why cases that expect
// no crop compare their bounds with an empty initializer.
BitmapTransform Transform(ImageProperties properties, QSizeF size, PictureFitOption fit, bool thumbnail = false) {
    BitmapTransform t;
    ImagingHelper::SetBitmapTransformFromImageProperties(&properties, t, size, fit, thumbnail);
    return t;
}

// Gives bounds as (X,Y,Width,Height), so a failed comparison shows all four numbers at once.
std::string Describe(const BitmapBounds& b) {
    return "(" + std::to_string(b.X) + "," + std::to_string(b.Y) + "," + std::to_string(b.Width) + "," +
           std::to_string(b.Height) + ")";
}

} // namespace

// The scaled size and crop bounds of every fit, with the rounding of halves
// to the even neighbour.
TEST(ImagingFitGeometryTest, ScaledSizeAndCropBoundsOfEachFit) {
    const QSizeF hd(1920, 1080);
    // The bounds are measured in the scaled picture, not in the source. Empty bounds stand for a
    // transform with no crop, as for a stretch, an equal size or an empty target.
    struct Case {
        const char* what;
        std::uint32_t w, h;
        QSizeF target;
        PictureFitOption fit;
        std::uint32_t scaledW, scaledH;
        BitmapBounds bounds;
    };
    // Fill takes the larger of the two ratios and Fit the smaller. For 4000 x 3000 on 1920 x 1080
    // these are 0.48 and 0.36: Fill gives 1920 x 1440 and cuts (1440 - 1080) / 2 = 180 rows above,
    // Fit gives 1440 x 1080. The overhang is rounded before it is halved: 3413.33 - 1080 = 2333.33
    // becomes 2333, and half of that in whole pixels is 1166. For 1366 x 768 the smaller ratio is
    // 1920 / 1366, so the height is 1079.47 and rounds to 1079.
    const Case cases[] = {
        {"4:3 fills by cutting top and bottom",
         4000,
         3000,
         hd,
         PictureFitOption::Fill,
         1920,
         1440,
         {0, 180, 1920, 1080}},
        {"4:3 fits with bands left and right", 4000, 3000, hd, PictureFitOption::Fit, 1440, 1080, {0, 0, 1440, 1080}},
        {"portrait fills, 3413.33 rounds down",
         1080,
         1920,
         hd,
         PictureFitOption::Fill,
         1920,
         3413,
         {0, 1166, 1920, 1080}},
        {"1366x768 fits one row short", 1366, 768, hd, PictureFitOption::Fit, 1920, 1079, {0, 0, 1920, 1079}},
        {"same ratio fills without offset", 3840, 2160, hd, PictureFitOption::Fill, 1920, 1080, {0, 0, 1920, 1080}},
        {"stretch keeps no ratio", 4000, 3000, hd, PictureFitOption::Stretch, 1920, 1080, {}},
        {"centre cuts the middle of a larger picture",
         4000,
         3000,
         hd,
         PictureFitOption::Center,
         4000,
         3000,
         {1040, 960, 1920, 1080}},
        {"centre keeps a smaller picture whole", 1000, 800, hd, PictureFitOption::Center, 1000, 800, {0, 0, 1000, 800}},
        {"centre cuts only the wider side", 3000, 800, hd, PictureFitOption::Center, 3000, 800, {540, 0, 1920, 800}},
        {"equal size is left alone", 1920, 1080, hd, PictureFitOption::Fit, 1920, 1080, {}},
        {"empty size keeps the picture's size",
         1234,
         567,
         ImagingHelper::EmptySize(),
         PictureFitOption::Fill,
         1234,
         567,
         {}},
        // 1000 x 501.5 and 1000 x 500.5: halves go to the even neighbour.
        {"fit height 501.5 rounds up to 502",
         2000,
         1003,
         QSizeF(1000, 1000),
         PictureFitOption::Fit,
         1000,
         502,
         {0, 0, 1000, 502}},
        {"fit height 500.5 rounds down to 500",
         2000,
         1001,
         QSizeF(1000, 1000),
         PictureFitOption::Fit,
         1000,
         500,
         {0, 0, 1000, 500}},
        // Fill widths 1002.5 and 1003.5: the overhang 2.5 rounds to 2 (X 1), 3.5 to 4 (X 2).
        {"fill overhang 2.5", 2005, 2000, QSizeF(1000, 1000), PictureFitOption::Fill, 1002, 1000, {1, 0, 1000, 1000}},
        {"fill overhang 3.5", 2007, 2000, QSizeF(1000, 1000), PictureFitOption::Fill, 1004, 1000, {2, 0, 1000, 1000}},
        // The preview size of a 1920 x 1080 display is not whole.
        {"preview size 531.84 x 299.16",
         3840,
         2160,
         QSizeF(1920 * double(0.277f), 1080 * double(0.277f)),
         PictureFitOption::Fill,
         532,
         299,
         {0, 0, 532, 299}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The orientation is Normal throughout, so rotation and flip must stay None and the scaled
        // size is never exchanged; the turned cases have their own test.
        const BitmapTransform t = Transform({c.w, c.h, PhotoOrientation::Normal}, c.target, c.fit);
        // The interpolation mode is expected even where nothing is scaled, as for Center and for
        // an equal size.
        EXPECT_EQ(t.InterpolationMode, BitmapInterpolationMode::Fant);
        EXPECT_EQ(t.ScaledWidth, c.scaledW);
        EXPECT_EQ(t.ScaledHeight, c.scaledH);
        EXPECT_EQ(t.Bounds, c.bounds) << Describe(t.Bounds);
        EXPECT_EQ(t.Rotation, BitmapRotation::None);
        EXPECT_EQ(t.Flip, BitmapFlip::None);
    }
}

// Turned orientations exchange the scaled size (given in stored
// orientation); a thumbnail is never turned.
TEST(ImagingFitGeometryTest, OrientationTurnsFlipsAndExchangesTheScaledSize) {
    // The orientation is a plain number so that values outside the EXIF range of 1 to 8 can be
    // tried too.
    struct Case {
        std::uint32_t orientation;
        BitmapRotation rotation;
        BitmapFlip flip;
        bool exchanged;
    };
    // 0 and 9 lie just outside the valid range and must behave like 1, with no turn and no flip. 5
    // to 8 are the orientations that swap width and height, so only they exchange the scaled size.
    const Case cases[] = {
        {0, BitmapRotation::None, BitmapFlip::None, false},
        {1, BitmapRotation::None, BitmapFlip::None, false},
        {2, BitmapRotation::None, BitmapFlip::Horizontal, false},
        {3, BitmapRotation::Clockwise180Degrees, BitmapFlip::None, false},
        {4, BitmapRotation::None, BitmapFlip::Vertical, false},
        {5, BitmapRotation::Clockwise270Degrees, BitmapFlip::Horizontal, true},
        {6, BitmapRotation::Clockwise90Degrees, BitmapFlip::None, true},
        {7, BitmapRotation::Clockwise90Degrees, BitmapFlip::Horizontal, true},
        {8, BitmapRotation::Clockwise270Degrees, BitmapFlip::None, true},
        {9, BitmapRotation::None, BitmapFlip::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // The size given here is the upright one. Filling 1920 x 1080 from 3000 x 4000 takes the
        // ratio 0.64, which gives 1920 x 2560 upright and a crop that starts at (2560 - 1080) / 2
        // = 740.
        const ImageProperties upright{3000, 4000, PhotoOrientation(c.orientation)};
        const BitmapTransform t = Transform(upright, QSizeF(1920, 1080), PictureFitOption::Fill);
        EXPECT_EQ(t.Rotation, c.rotation);
        EXPECT_EQ(t.Flip, c.flip);
        // For a quarter turn the scaled size is 2560 x 1920, since the scaling applies to the
        // pixels as they are stored.
        EXPECT_EQ(t.ScaledWidth, c.exchanged ? 2560u : 1920u);
        EXPECT_EQ(t.ScaledHeight, c.exchanged ? 1920u : 2560u);
        // The bounds are the same for all ten orientations: they stay in upright terms even where
        // the scaled size is exchanged.
        EXPECT_EQ(t.Bounds, (BitmapBounds{0, 740, 1920, 1080}));

        // The same properties as a thumbnail: no turn, no flip and no exchange, whatever the
        // orientation says.
        const BitmapTransform thumbnail = Transform(upright, QSizeF(1920, 1080), PictureFitOption::Fill, true);
        EXPECT_EQ(thumbnail.Rotation, BitmapRotation::None);
        EXPECT_EQ(thumbnail.Flip, BitmapFlip::None);
        EXPECT_EQ(thumbnail.ScaledWidth, 1920u);
        EXPECT_EQ(thumbnail.ScaledHeight, 2560u);
    }
}

// Center crops an upright picture to the target, but for a quarter-turned one the bounds must
// cover the whole picture. Only the thumbnail, which is not turned, gets the usual middle crop.
TEST(ImagingFitGeometryTest, CenterKeepsATurnedPhotoWholeUnlessItIsAThumbnail) {
    const ImageProperties turned{3000, 4000, PhotoOrientation::Rotate270};
    const BitmapTransform t = Transform(turned, QSizeF(1920, 1080), PictureFitOption::Center);
    // The bounds keep the upright 3000 x 4000 while the scaled size is the stored 4000 x 3000, so
    // the two must not be compared side by side.
    EXPECT_EQ(t.Bounds, (BitmapBounds{0, 0, 3000, 4000}));
    EXPECT_EQ(t.ScaledWidth, 4000u);
    EXPECT_EQ(t.ScaledHeight, 3000u);
    EXPECT_EQ(t.Rotation, BitmapRotation::Clockwise90Degrees);

    const BitmapTransform thumbnail = Transform(turned, QSizeF(1920, 1080), PictureFitOption::Center, true);
    // The middle of the picture without scaling: (3000 - 1920) / 2 = 540 and (4000 - 1080) / 2 =
    // 1460.
    EXPECT_EQ(thumbnail.Bounds, (BitmapBounds{540, 1460, 1920, 1080}));
    EXPECT_EQ(thumbnail.ScaledWidth, 3000u);
    EXPECT_EQ(thumbnail.Rotation, BitmapRotation::None);
}

// Each kind of bad argument has its own exception type and text. The texts end up in failure
// reports, so they are compared exactly.
TEST(ImagingFitGeometryTest, BadPropertiesAndFitOptionsFail) {
    BitmapTransform t;
    try {
        ImagingHelper::SetBitmapTransformFromImageProperties(nullptr, t, QSizeF(10, 10), PictureFitOption::Fill, false);
        // FAIL returns from the test function, so a call that does not throw ends the test here
        // and cannot be mistaken for a caught exception.
        FAIL() << "no failure";
    } catch (const Platform::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "sourcePictureProperties");
    }
    // One zero side is enough to be rejected, even though the height is valid.
    const ImageProperties noWidth{0, 10, PhotoOrientation::Normal};
    try {
        ImagingHelper::SetBitmapTransformFromImageProperties(&noWidth, t, QSizeF(10, 10), PictureFitOption::Fill,
                                                             false);
        FAIL() << "no failure";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        // For this failure the parameter name carries the whole sentence with both sizes in it,
        // not the name of a parameter.
        EXPECT_EQ(e.ParamName(), "Bad source picture properties (W=0, H=10).");
    }
    const ImageProperties fine{10, 10, PhotoOrientation::Normal};
    // Tile and Span are known options without a transform of their own, so they raise
    // NotImplementedException. The number cast to the enumeration further down raises
    // ArgumentOutOfRangeException instead.
    const std::pair<PictureFitOption, const char*> unbuilt[] = {{PictureFitOption::Tile, "FitOption = Tile"},
                                                                {PictureFitOption::Span, "FitOption = Span"}};
    // The target of 20 x 20 differs from the 10 x 10 picture, so the call cannot end early on
    // equal sizes before it looks at the fit option.
    for (const auto& [fit, message] : unbuilt) {
        try {
            ImagingHelper::SetBitmapTransformFromImageProperties(&fine, t, QSizeF(20, 20), fit, false);
            FAIL() << message;
        } catch (const Platform::NotImplementedException& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    try {
        ImagingHelper::SetBitmapTransformFromImageProperties(&fine, t, QSizeF(20, 20), PictureFitOption(77), false);
        FAIL() << "no failure";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "pictureFit");
    }
}

// The accepted range reaches half a unit beyond both ends wherever rounding still lands inside it.
// -0.5 goes to the even 0 and passes, while -0.51 would be -1. 4294967295.4 rounds down to the
// largest value, but 4294967295.5 goes to the even 4294967296, which no longer fits in 32 bits.
TEST(ImagingFitGeometryTest, RoundingGoesToTheEvenNeighbourAndOverflowsOutsideTheRange) {
    const std::pair<double, std::uint32_t> rounded[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.49, 3}, {1079.47, 1079}, {-0.5, 0}, {4294967295.4, 4294967295u}};
    for (auto [value, expected] : rounded) EXPECT_EQ(ImagingHelper::RoundToUInt32(value), expected) << value;
    // NaN has no order, so a range check made only of "too small" and "too large" comparisons
    // would let it through; it has to overflow like the infinite value.
    for (double bad :
         {-0.51, 4294967295.5, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ImagingHelper::RoundToUInt32(bad), Imaging::Helpers::OverflowException) << bad;
}

namespace {

// Adds nothing to ImagingTest; it only gives the file tests a suite name of their own.
class ImagingFitFileTest : public ImagingTest {};

// Where the gradient of a source w x h says an output pixel came from, as
// red (x) and green (y).
Rgb GradientAt(double sx, double sy, int w, int h) {
    // The gradient runs from 0 at the first pixel to 255 at the last, hence the division by w - 1
    // and h - 1; a side of one pixel would divide by zero. In a width of 400, position 199.5 gives
    // 127.5, which lround takes to 128. Blue is a constant 128, so a shift of position shows only
    // in red and green.
    return {int(std::lround(sx * 255.0 / (w - 1))), int(std::lround(sy * 255.0 / (h - 1))), 128};
}

} // namespace

// Real files through the whole fitting: the size, format and content of the
// result, and the fill colour of the bands, for each fit.
TEST_F(ImagingFitFileTest, EachFitGivesTheSizeCropAndBandsItsArithmeticSays) {
    // The fill colour is kept in two types, one for the request and one for the comparison with
    // the pixels read back. Both must hold the same three numbers.
    const QColor fill(200, 40, 90);
    const Rgb fillRgb{200, 40, 90};
    // The fields describe the path of a pixel: the source is scaled to scaledW x scaledH, cut at
    // cropX, cropY, and placed at left, top on the output, where shownW x shownH of it can be
    // seen.
    struct Case {
        const char* what;
        int w, h;
        Format format;
        QSizeF target;
        PictureFitOption fit;
        int outW, outH;
        std::string outFormat;
        int scaledW, scaledH; // the source scaled, before the crop
        int cropX, cropY;     // in the scaled picture
        int left, top;        // where the picture sits on the output
        int shownW, shownH;   // how much of it shows
    };
    // The 400 x 300 picture at ratio 0.48 becomes 192 x 144 and loses 18 rows at either end.
    // Fitted at 0.36 it is 144 wide and leaves bands of (192 - 144) / 2 = 24. Center places 100 x
    // 80 at (46, 14). The expected format is JPEG where a PNG gets bands and PNG where it does
    // not.
    const Case cases[] = {
        {"fill cuts top and bottom",
         400,
         300,
         Format::Jpeg,
         {192, 108},
         PictureFitOption::Fill,
         192,
         108,
         "JPEG",
         192,
         144,
         0,
         18,
         0,
         0,
         192,
         108},
        {"fill of a portrait cuts more",
         300,
         400,
         Format::Jpeg,
         {192, 108},
         PictureFitOption::Fill,
         192,
         108,
         "JPEG",
         192,
         256,
         0,
         74,
         0,
         0,
         192,
         108},
        {"fit pads left and right",
         400,
         300,
         Format::Png,
         {192, 108},
         PictureFitOption::Fit,
         192,
         108,
         "JPEG",
         144,
         108,
         0,
         0,
         24,
         0,
         144,
         108},
        {"fit pads top and bottom",
         400,
         100,
         Format::Png,
         {192, 108},
         PictureFitOption::Fit,
         192,
         108,
         "JPEG",
         192,
         48,
         0,
         0,
         0,
         30,
         192,
         48},
        {"stretch neither cuts nor pads",
         400,
         300,
         Format::Jpeg,
         {192, 108},
         PictureFitOption::Stretch,
         192,
         108,
         "JPEG",
         192,
         108,
         0,
         0,
         0,
         0,
         192,
         108},
        {"centre cuts a larger picture unscaled",
         400,
         300,
         Format::Jpeg,
         {192, 108},
         PictureFitOption::Center,
         192,
         108,
         "JPEG",
         400,
         300,
         104,
         96,
         0,
         0,
         192,
         108},
        {"centre pads a smaller picture",
         100,
         80,
         Format::Png,
         {192, 108},
         PictureFitOption::Center,
         192,
         108,
         "JPEG",
         100,
         80,
         0,
         0,
         46,
         14,
         100,
         80},
        {"equal size is re-encoded as it is",
         192,
         108,
         Format::Png,
         {192, 108},
         PictureFitOption::Fit,
         192,
         108,
         "PNG",
         192,
         108,
         0,
         0,
         0,
         0,
         192,
         108},
        {"empty size keeps the picture's size", 123, 45, Format::Png, ImagingHelper::EmptySize(),
         PictureFitOption::Fill, 123, 45, "PNG", 123, 45, 0, 0, 0, 0, 123, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source has no extension, and the destination is named .jpg even where a PNG is
        // expected, so the format has to come from the content and the fit, never from a name.
        const QString source = PathOf(QStringLiteral("source"));
        const QString destination = PathOf(QStringLiteral("fitted.jpg"));
        Write(Gradient(c.w, c.h), source, c.format);
        // A fatal check, because everything below reads the destination.
        ASSERT_TRUE(Fit(source, destination, Options(c.target, c.fit, fill)));
        EXPECT_EQ(FormatOf(destination), c.outFormat);
        const vips::VImage out = Read(destination);
        // The size checks are fatal as well: the sample points and band areas below are computed
        // from the expected size and could fall outside a smaller picture.
        ASSERT_EQ(out.width(), c.outW);
        ASSERT_EQ(out.height(), c.outH);

        // Inside the picture, each pixel comes from where the scale and the
        // crop say (sampled away from the edges).
        const int tolerance = c.format == Format::Jpeg || c.outFormat == "JPEG" ? 6 : 3;
        // Nine points at 15, 50 and 85 percent of the visible part, so a wrong offset, scale or
        // mirror image shows on at least one axis. The tolerance is wider when either the source
        // or the result has been through JPEG.
        for (double fx : {0.15, 0.5, 0.85})
            for (double fy : {0.15, 0.5, 0.85}) {
                const int ox = c.left + int(fx * c.shownW), oy = c.top + int(fy * c.shownH);
                // Maps pixel centres, not corners: half a pixel is added before the scale and
                // taken off after it. In the first case the middle point is ox = 96, so sx = 96.5
                // * 400 / 192 - 0.5 = 200.54. With oy = 54 and a crop of 18, sy = 72.5 * 300 / 144
                // - 0.5 = 150.54.
                const double sx = (ox - c.left + c.cropX + 0.5) * c.w / c.scaledW - 0.5;
                const double sy = (oy - c.top + c.cropY + 0.5) * c.h / c.scaledH - 0.5;
                const Rgb seen = Pixel(out, ox, oy), expected = GradientAt(sx, sy, c.w, c.h);
                EXPECT_TRUE(Near(seen, expected, tolerance))
                    << "at " << ox << "," << oy << ": " << ToString(seen) << " for " << ToString(expected);
            }
        // The bands are the fill colour.
        const int right = c.outW - c.left - c.shownW, bottom = c.outH - c.top - c.shownH;
        // The three pixels next to the picture are left out, because JPEG lets the picture's edge
        // bleed into the band. The limit of 4 makes sure that some of the band remains to be
        // averaged. A left band of 24 is averaged over 21 columns.
        if (c.left > 4) {
            EXPECT_TRUE(Near(Average(out, 0, 0, c.left - 3, c.outH), fillRgb, 4));
        }
        // Starts three pixels into the band, seen from the picture. For a band of 24 on an output
        // of 192 that is column 171, with 21 columns up to the edge.
        if (right > 4) {
            EXPECT_TRUE(Near(Average(out, c.outW - right + 3, 0, right - 3, c.outH), fillRgb, 4));
        }
        if (c.top > 4) {
            EXPECT_TRUE(Near(Average(out, 0, 0, c.outW, c.top - 3), fillRgb, 4));
        }
        if (bottom > 4) {
            EXPECT_TRUE(Near(Average(out, 0, c.outH - bottom + 3, c.outW, bottom - 3), fillRgb, 4));
        }
    }
}

// The scaled height is 768 * 1920 / 1366 = 1079.47, so the picture covers 1079 rows and one row is
// left for the fill colour. The output must still have the full 1080 rows.
TEST_F(ImagingFitFileTest, AnOddSizedPictureFitsOneRowShortAndIsPaddedToTheDisplay) {
    const QString source = PathOf(QStringLiteral("wide.jpg"));
    Write(Solid(1366, 768, {30, 60, 90}), source, Format::Jpeg);
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    ASSERT_TRUE(Fit(source, destination, Options(QSizeF(1920, 1080), PictureFitOption::Fit, QColor(255, 255, 255))));
    const vips::VImage out = Read(destination);
    EXPECT_EQ(out.width(), 1920);
    EXPECT_EQ(out.height(), 1080);
    // The averaged area ends ten rows above the bottom. A white fill against a dark picture would
    // pull the average up if the padding were much more than the one row it should be.
    EXPECT_TRUE(Near(Average(out, 0, 0, 1920, 1070), {30, 60, 90}, 3));
}

// EXIF orientations 1 to 8 come out upright, tagged Normal; a thumbnail keeps
// the stored pixels but is tagged Normal as well.
TEST_F(ImagingFitFileTest, EveryOrientationComesOutUpright) {
    // The four quarters have different colours, so every turn and mirror image gives a different
    // arrangement: red and green above, blue and white below.
    const vips::VImage upright = Quarters(200, 100);
    // Element orientation - 1 holds the pixels as a camera would store them, which is the inverse
    // of the turn that makes them upright. Orientation 6 is shown by turning 90 degrees clockwise,
    // so its pixels are stored turned by 270.
    const vips::VImage stored[] = {
        upright,
        upright.flip(VIPS_DIRECTION_HORIZONTAL),
        upright.rot(VIPS_ANGLE_D180),
        upright.flip(VIPS_DIRECTION_VERTICAL),
        upright.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL), // transposed
        upright.rot(VIPS_ANGLE_D270),
        upright.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL), // transversed
        upright.rot(VIPS_ANGLE_D90),
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString source = PathOf(QStringLiteral("photo-%1.jpg").arg(orientation));
        Write(stored[orientation - 1], source, Format::Jpeg, orientation);
        // Confirms that the tag really reached the file. Without it a source that lost its tag
        // would test nothing for the orientations above 1.
        ASSERT_EQ(OrientationOf(source), orientation);
        // Its own size, scaled, and cut to the middle square (cut out before it is turned).
        for (QSizeF size : {ImagingHelper::EmptySize(), QSizeF(100, 50), QSizeF(100, 100)}) {
            SCOPED_TRACE(size.width());
            const QString destination = PathOf(QStringLiteral("upright.jpg"));
            ASSERT_TRUE(Fit(source, destination, Options(size, PictureFitOption::Fill)));
            const vips::VImage out = Read(destination);
            const int w = out.width(), h = out.height();
            // An empty size keeps the upright 200 x 100, also for the sources stored as 100 x 200.
            // For 100 x 100 the scale is 1 and columns 50 to 149 are kept, so each quarter of the
            // output still has a single colour.
            ASSERT_EQ(w, ImagingHelper::IsEmptySize(size) ? 200 : 100);
            ASSERT_EQ(h, ImagingHelper::IsEmptySize(size) ? 100 : int(size.height()));
            // Sampled at the centre of each quarter, far from the colour borders. The wide
            // tolerance leaves room for JPEG's loss on fully saturated colours.
            EXPECT_TRUE(Near(Pixel(out, w / 4, h / 4), red, 24)) << ToString(Pixel(out, w / 4, h / 4));
            EXPECT_TRUE(Near(Pixel(out, 3 * w / 4, h / 4), green, 24));
            EXPECT_TRUE(Near(Pixel(out, w / 4, 3 * h / 4), blue, 24));
            EXPECT_TRUE(Near(Pixel(out, 3 * w / 4, 3 * h / 4), white, 24));
            // The pixels have been turned already, so the old tag must not survive: a viewer would
            // turn the picture a second time.
            EXPECT_EQ(OrientationOf(destination), 1);
        }
    }

    // Rotate270 as a thumbnail: the stored pixels, 100 x 200, tagged Normal.
    const QString destination = PathOf(QStringLiteral("thumbnail.jpg"));
    // Uses the file that the loop above left behind for orientation 6, so the names written there
    // and read here must agree.
    ASSERT_TRUE(Fit(PathOf(QStringLiteral("photo-6.jpg")), destination,
                    Options(ImagingHelper::EmptySize(), PictureFitOption::Fill), true));
    const vips::VImage out = Read(destination);
    ASSERT_EQ(out.width(), 100);
    ASSERT_EQ(out.height(), 200);
    // Stored turned by 270 degrees, the upright picture's top left quarter lies at the bottom
    // left, its top right at the top left and its bottom left at the bottom right.
    EXPECT_TRUE(Near(Pixel(out, 25, 150), red, 24));
    EXPECT_TRUE(Near(Pixel(out, 25, 50), green, 24));
    EXPECT_TRUE(Near(Pixel(out, 75, 150), blue, 24));
    EXPECT_EQ(OrientationOf(destination), 1);
}

// A JPEG shrunk by eighths while it is decoded (finer than the halves) fits
// like the same pixels decoded whole: the same size, colour profile and
// upright orientation, and the pixels within JPEG's own loss of them.
TEST_F(ImagingFitFileTest, AJpegShrunkByEighthsOnDecodingFitsLikeItsPixelsDecodedWhole) {
    // An orientation of 0 writes a source without a useful tag, and the size is the target as it
    // is seen upright.
    struct Case {
        const char* what;
        QSizeF size; // from 640 x 360 as stored
        PictureFitOption fit;
        bool grey;
        int orientation;
    };
    // The decoder's step should be the smallest number of eighths that is not below the wanted
    // scale. 420 / 640 = 0.656 needs six eighths, where halves would have to decode the whole
    // picture. 230 x 130 needs 130 / 360 = 0.361, so three eighths. The turned case fills 236 x
    // 420 from an upright 360 x 640, again 0.656.
    const Case cases[] = {
        {"six eighths would be the size itself", QSizeF(480, 270), PictureFitOption::Fill, false, 0},
        {"six eighths, then scaled and cut", QSizeF(420, 230), PictureFitOption::Fill, false, 0},
        {"five eighths, then scaled and padded", QSizeF(380, 200), PictureFitOption::Fit, false, 0},
        {"three eighths of a grey photo", QSizeF(230, 130), PictureFitOption::Fill, true, 0},
        {"six eighths of a photo stored turned", QSizeF(236, 420), PictureFitOption::Fill, false, 6},
    };
    VipsBlob* profile = VImage::profile_load("srgb");
    size_t profileLength = 0;
    const void* profileData = vips_blob_get(profile, &profileLength);
    // QByteArray makes its own copy here, so the blob can be released right after it while the
    // bytes serve every case.
    const QByteArray profileBytes(static_cast<const char*>(profileData), qsizetype(profileLength));
    vips_area_unref(reinterpret_cast<VipsArea*>(profile));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fine detail, so that how the pixels are reduced shows.
        VImage stored = Gradient(640, 360) + VImage::gaussnoise(640, 360, VImage::option()->set("sigma", 6.0)) - 128;
        // gaussnoise has a mean of 128 by default, which the subtraction above takes off again, so
        // the noise only spreads around the gradient. The sum is floating point; the cast brings
        // it back to 8 bits and clips what falls outside, and the copy names the colour space
        // again.
        stored = stored.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        // The grey picture gets no profile, since an RGB profile does not describe a single band.
        // The colour ones carry the sRGB profile so that its survival can be checked at the end.
        if (c.grey) stored = stored.colourspace(VIPS_INTERPRETATION_B_W);
        else
            vips_image_set_blob_copy(stored.get_image(), VIPS_META_ICC_NAME, profileBytes.constData(),
                                     size_t(profileBytes.size()));
        const QString jpeg = PathOf(QStringLiteral("eighths.jpg"));
        Write(stored, jpeg, Format::Jpeg, c.orientation);
        // The same pixels, upright, in a file that is always decoded whole.
        VImage decoded = Read(jpeg).copy();
        // The PNG must hold plain upright pixels. A tag left in either place could make the fit
        // turn them again after the rotation below.
        decoded.remove(VIPS_META_ORIENTATION);
        decoded.remove(VIPS_META_EXIF_NAME);
        // Orientation 6 is the only turned case in the table; another one would need its own
        // rotation here.
        if (c.orientation == 6) decoded = decoded.rot(VIPS_ANGLE_D90);
        const QString png = PathOf(QStringLiteral("whole.png"));
        Write(decoded, png, Format::Png);

        const QString fitted = PathOf(QStringLiteral("eighths-fitted.jpg"));
        const QString reference = PathOf(QStringLiteral("whole-fitted.png"));
        // Both sources go through the same fit with the same options, so they differ only in how
        // the pixels were decoded.
        ASSERT_TRUE(Fit(jpeg, fitted, Options(c.size, c.fit)));
        ASSERT_TRUE(Fit(png, reference, Options(c.size, c.fit)));
        const VImage out = Read(fitted);
        VImage expected = Read(reference);
        // The padded case is written as JPEG already, whatever its name says, and must not be
        // compressed twice. For the others the reference gets the same kind of JPEG loss as the
        // result, so the comparison measures the shrinking and not the encoding.
        if (FormatOf(reference) == "PNG") { // encoded as the program encodes a fit
            const QString encoded = PathOf(QStringLiteral("whole-fitted.jpg"));
            expected.jpegsave(QFile::encodeName(encoded).constData(),
                              VImage::option()->set("Q", 90)->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON));
            expected = Read(encoded);
        }
        ASSERT_EQ(out.width(), expected.width());
        ASSERT_EQ(out.height(), expected.height());
        ASSERT_EQ(out.bands(), expected.bands());
        EXPECT_GE(Psnr(out, expected), 40.0);
        // A source with a tag comes out tagged 1; a source without one must not gain one.
        EXPECT_EQ(OrientationOf(fitted), OrientationOf(jpeg) != 0 ? 1 : 0);
        // Compares presence in both directions: colour pictures keep their profile and the grey
        // one does not acquire one.
        EXPECT_EQ(out.get_typeof(VIPS_META_ICC_NAME) != 0, !c.grey);
        if (!c.grey) {
            size_t length = 0;
            const void* kept = out.get_blob(VIPS_META_ICC_NAME, &length);
            // The kept profile must match byte for byte, not merely exist.
            EXPECT_EQ(QByteArray(static_cast<const char*>(kept), qsizetype(length)), profileBytes);
        }
    }
}

// A CMYK JPEG is left to libvips' loader at a size between the halves as
// well: fitted to the size, in its colours.
TEST_F(ImagingFitFileTest, ACmykJpegFitsToASizeBetweenTheHalves) {
    // At 420 x 230 from 640 x 360 the scale is 0.656, between a half and the whole, which is where
    // the decoding by eighths would apply to other JPEGs.
    const QString source = PathOf(QStringLiteral("cmyk.jpg"));
    Solid(640, 360, {200, 60, 40})
        .colourspace(VIPS_INTERPRETATION_CMYK)
        .jpegsave(QFile::encodeName(source).constData(), VImage::option()->set("Q", 95));
    const VImage stored = Read(source);
    // Makes sure the file really holds four ink channels; an encoder that had converted it to RGB
    // would leave this test without its subject.
    ASSERT_EQ(stored.bands(), 4);
    const QString destination = PathOf(QStringLiteral("cmyk-fitted.jpg"));
    ASSERT_TRUE(Fit(source, destination, Options(QSizeF(420, 230), PictureFitOption::Fill)));
    const VImage out = Read(destination);
    EXPECT_EQ(out.width(), 420);
    EXPECT_EQ(out.height(), 230);
    // Both sides are converted to sRGB before they are compared, since the raw channels of the
    // result need not be the inks of the source. The area is well inside both pictures, and the
    // colour is uniform, so the different scales do not matter.
    const Rgb got = Average(out.colourspace(VIPS_INTERPRETATION_sRGB), 100, 50, 200, 100);
    const Rgb expected = Average(stored.colourspace(VIPS_INTERPRETATION_sRGB), 100, 50, 200, 100);
    EXPECT_TRUE(Near(got, expected, 6)) << ToString(got) << " for " << ToString(expected);
}

// A thumbnail of a turned photo is fitted as it is stored, not squeezed into
// its upright proportions.
TEST_F(ImagingFitFileTest, AThumbnailOfATurnedPhotoIsNotSqueezed) {
    const QString source = PathOf(QStringLiteral("turned.jpg"));
    // The stored pixels are 100 x 200 and the tag makes them 200 x 100 upright. Scaling the stored
    // pixels by the upright proportions would distort them, and the gradient would show it.
    Write(Gradient(100, 200), source, Format::Jpeg, 6);
    const QString destination = PathOf(QStringLiteral("thumbnail.jpg"));
    ASSERT_TRUE(Fit(source, destination, Options(QSizeF(50, 50), PictureFitOption::Fill), true));
    const vips::VImage out = Read(destination);
    ASSERT_EQ(out.width(), 50);
    ASSERT_EQ(out.height(), 50);
    // Scaled by a half to 50 x 100, the middle 50 rows kept.
    for (int ox : {10, 40})
        for (int oy : {10, 40}) {
            // The offset of 25 is the crop, (100 - 50) / 2, and the factor 2 undoes the scaling by
            // a half. The point (10, 10) therefore comes from 10.5 * 2 - 0.5 = 20.5 and 35.5 * 2 -
            // 0.5 = 70.5.
            const Rgb expected = GradientAt((ox + 0.5) * 2 - 0.5, (oy + 25 + 0.5) * 2 - 0.5, 100, 200);
            EXPECT_TRUE(Near(Pixel(out, ox, oy), expected, 6))
                << ox << "," << oy << ": " << ToString(Pixel(out, ox, oy)) << " for " << ToString(expected);
        }
}

// Only bands or a caption change the codec to JPEG. The source and destination names have
// extensions that fit none or just one of the formats, so neither name may decide it.
TEST_F(ImagingFitFileTest, TheSourceCodecIsKeptUnlessPaddedOrCaptioned) {
    struct Case {
        const char* what;
        Format format;
        bool alpha;
        PictureFitOption fit;
        bool caption;
        std::string expected;
    };
    const Case cases[] = {
        {"JPEG stays JPEG", Format::Jpeg, false, PictureFitOption::Fill, false, "JPEG"},
        {"PNG stays PNG", Format::Png, false, PictureFitOption::Fill, false, "PNG"},
        {"PNG with transparency stays so", Format::Png, true, PictureFitOption::Fill, false, "PNG"},
        {"GIF stays GIF", Format::Gif, false, PictureFitOption::Fill, false, "GIF"},
        {"TIFF stays TIFF", Format::Tiff, false, PictureFitOption::Fill, false, "TIFF"},
        {"BMP stays BMP", Format::Bmp, false, PictureFitOption::Fill, false, "BMP"},
        {"padded PNG becomes JPEG", Format::Png, true, PictureFitOption::Fit, false, "JPEG"},
        {"captioned PNG becomes JPEG", Format::Png, false, PictureFitOption::Fill, true, "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vips::VImage image = Quarters(200, 100);
        // Adds a fourth band that is 0 over the left 100 columns and 255 over the right 100,
        // leaving the colours beneath untouched.
        if (c.alpha) // the left half transparent
            image = image.bandjoin(Solid(100, 100, {0, 0, 0})
                                       .extract_band(0)
                                       .join(Solid(100, 100, {255, 0, 0}).extract_band(0), VIPS_DIRECTION_HORIZONTAL));
        const QString source = PathOf(QStringLiteral("source.picture"));
        Write(image, source, c.format);
        const QString destination = PathOf(QStringLiteral("fitted.png"));
        // The source is 200 x 100. A target of 100 x 50 has the same ratio, so nothing is cut or
        // padded. A target of 100 x 100 makes Fit leave 25 rows of fill colour above and below.
        PictureOptimizeOptions options =
            Options(c.fit == PictureFitOption::Fit ? QSizeF(100, 100) : QSizeF(100, 50), c.fit, QColor(0, 128, 0));
        if (c.caption) options.TextOverlay.emplace(QStringLiteral("Caption"));
        ASSERT_TRUE(Fit(source, destination, options));
        EXPECT_EQ(FormatOf(destination), c.expected);
        const vips::VImage out = Read(destination);
        // The border between transparent and opaque lies at column 50 after scaling. Columns 44 to
        // 55 are skipped because the scaling may blend the two sides there; beyond them alpha must
        // be exactly 0 or 255.
        if (c.alpha && c.expected == "PNG") {
            ASSERT_EQ(out.bands(), 4);
            EXPECT_LE(out.extract_band(3).extract_area(0, 0, 44, 50).max(), 0.0);
            EXPECT_GE(out.extract_band(3).extract_area(56, 0, 44, 50).min(), 255.0);
        }
        // The point (20, 50) lies inside the picture and in its transparent half, not in a band.
        // Green there shows that the fill colour was laid under the pixels before the JPEG was
        // written.
        if (c.alpha && c.fit == PictureFitOption::Fit) { // transparency lies on the fill colour
            EXPECT_TRUE(Near(Pixel(out, 20, 50), {0, 128, 0}, 12)) << ToString(Pixel(out, 20, 50));
        }
    }
}

// A broken input gives false, is reported (but for an empty file), and leaves
// the destination exactly as it was, with nothing else left behind.
TEST_F(ImagingFitFileTest, BadInputGivesFalseAndLeavesTheDestinationAsItWas) {
    // This file stays in the folder during the whole test and counts as one of the entries
    // expected further down.
    const QString good = PathOf(QStringLiteral("good.jpg"));
    Write(Gradient(400, 300), good, Format::Jpeg);
    const QByteArray goodBytes = ReadBytes(good);
    Write(Gradient(400, 300), PathOf(QStringLiteral("good.png")), Format::Png);
    Write(Gradient(400, 300), PathOf(QStringLiteral("good.tif")), Format::Tiff);
    const QByteArray png = ReadBytes(PathOf(QStringLiteral("good.png")));
    const QByteArray tiff = ReadBytes(PathOf(QStringLiteral("good.tif")));
    // The PNG and TIFF are needed only as bytes. If they stayed, the count of files after each
    // case would be off by two.
    QFile::remove(PathOf(QStringLiteral("good.png")));
    QFile::remove(PathOf(QStringLiteral("good.tif")));
    // An empty source together with missing set to false means a file of zero bytes, which differs
    // from no file at all: the first is not reported, the second is. An empty message means that
    // the text is not checked.
    struct Case {
        const char* what;
        QByteArray source; // none: the file is missing
        bool missing;
        PictureFitOption fit;
        bool reported;
        std::string message; // part of the failure's text
        QSizeF size = QSizeF(192, 108);
    };
    // Fill at 192 x 108 scales the picture while Center cuts it unscaled, so each kind of damage
    // meets both ways of reading. An end marker after the cut makes the file look complete. With
    // 97 percent of the bytes left, the damage lies in the bottom rows that both crops drop, and
    // it must still be noticed. The sizes 290 x 218 and 140 x 105 need six and three eighths. Byte
    // strings with zeros in them carry an explicit length, or they would end at the first zero.
    const Case cases[] = {
        {"truncated JPEG, scaled", goodBytes.left(goodBytes.size() / 2), false, PictureFitOption::Fill, true, ""},
        {"truncated JPEG, cut unscaled", goodBytes.left(goodBytes.size() / 2), false, PictureFitOption::Center, true,
         ""},
        {"truncated JPEG followed by an end marker", goodBytes.left(goodBytes.size() / 2) + "\xFF\xD9", false,
         PictureFitOption::Fill, true, ""},
        {"truncated JPEG followed by an end marker, cut unscaled", goodBytes.left(goodBytes.size() / 2) + "\xFF\xD9",
         false, PictureFitOption::Center, true, ""},
        {"truncated JPEG, shrunk by eighths", goodBytes.left(goodBytes.size() / 2), false, PictureFitOption::Fill,
         true, "", QSizeF(290, 218)},
        {"truncated JPEG followed by an end marker, shrunk by eighths and scaled",
         goodBytes.left(goodBytes.size() / 2) + "\xFF\xD9", false, PictureFitOption::Fill, true, "", QSizeF(140, 105)},
        {"JPEG cut in the rows the crop drops, scaled", goodBytes.left(goodBytes.size() * 97 / 100), false,
         PictureFitOption::Fill, true, ""},
        {"JPEG cut in the rows the crop drops, unscaled", goodBytes.left(goodBytes.size() * 97 / 100), false,
         PictureFitOption::Center, true, ""},
        {"truncated PNG", png.left(png.size() * 2 / 3), false, PictureFitOption::Fill, true, ""},
        {"truncated TIFF", tiff.left(tiff.size() * 2 / 3), false, PictureFitOption::Fill, true, ""},
        {"not a picture", QByteArray("this is no picture at all, just text"), false, PictureFitOption::Fill, true, ""},
        {"empty file", QByteArray(), false, PictureFitOption::Fill, false, ""},
        {"missing file", QByteArray(), true, PictureFitOption::Fill, true, ""},
        {"ICO", QByteArray("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00", 14), false,
         PictureFitOption::Fill, true, "Unknown Codec (ico)"},
        {"JPEG XR", QByteArray("II\xBC\x01\x08\x00\x00\x00\x00\x00\x00\x00", 12), false, PictureFitOption::Fill, true,
         "JPEG XR"},
        {"tile", goodBytes, false, PictureFitOption::Tile, true, "FitOption = Tile"},
        {"span", goodBytes, false, PictureFitOption::Span, true, "FitOption = Span"},
    };
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    // The destination starts out as a valid picture, so a fit that wrote anything, or removed the
    // file, would show in the byte comparison.
    const QByteArray previous = ReadBytes(good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = PathOf(QStringLiteral("source.jpg"));
        // Removes the source of the case before, otherwise the missing file case would find one.
        QFile::remove(source);
        if (!c.missing) WriteBytes(source, c.source);
        WriteBytes(destination, previous);
        // Reports add up over the cases, so each case counts only what it adds.
        const auto before = Reports().size();

        EXPECT_FALSE(Fit(source, destination, Options(c.size, c.fit)));
        EXPECT_EQ(ReadBytes(destination), previous);
        const auto entries = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
        // Two files when the source is missing, namely good.jpg and the destination, and three
        // otherwise. Hidden files are listed as well, so a temporary file left behind would be
        // counted.
        EXPECT_EQ(entries.size(), c.missing ? 2 : 3) << entries.join(' ').toStdString();
        const auto reports = Reports();
        EXPECT_EQ(reports.size() - before, c.reported ? 1u : 0u);
        // The size is checked again so that back() is not called on an empty list when the
        // expected report did not come.
        if (c.reported && reports.size() > before) {
            EXPECT_EQ(reports.back(), "Exception_IHP001");
        }
        if (!c.message.empty()) {
            const auto sent = SentReports();
            ASSERT_FALSE(sent.empty());
            EXPECT_NE(sent.back().at("exception.message").find(c.message), std::string::npos)
                << sent.back().at("exception.message");
        }
    }
    // Without options there is nothing to fit to, so even a good source gives false.
    EXPECT_FALSE(Fit(good, destination, std::nullopt));
}

namespace {

// Appends the lowest bytes first, whatever the byte order of the machine. 300 in two bytes becomes
// 2C 01. Higher bytes that do not fit in the given count are dropped, and the count may be at most
// 4 because the value has 32 bits.
void PutLittle(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A GIF of a few bytes whose one frame claims width x height pixels.
QByteArray GifClaiming(int width, int height) {
    // Both sides are stored in 16 bits, so 65535 is the largest that can be claimed. The size is
    // written twice, for the screen and for the frame, with the frame at position 0, 0 between
    // them. The whole comes to 35 bytes, a number that a later test checks.
    QByteArray gif("GIF89a");
    PutLittle(gif, quint32(width), 2);
    PutLittle(gif, quint32(height), 2);
    gif += QByteArray("\x80\x00\x00", 3);             // two-entry colour table follows
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6); // black, white
    gif += ',';
    PutLittle(gif, 0, 4);
    PutLittle(gif, quint32(width), 2);
    PutLittle(gif, quint32(height), 2);
    gif += QByteArray("\x00\x02\x02\x4C\x01\x00\x3B", 7); // a little LZW data, then the end
    return gif;
}

// The headers of a 24-bit BMP of width x height, its rows to follow.
QByteArray BmpHeader(int width, int height) {
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes (15 +
    // 3) / 4 * 4 = 16; a width of 6000 needs 18 000 and takes no padding.
    const int row = (width * 3 + 3) / 4 * 4;
    QByteArray bmp("BM");
    // 54 is the 14-byte file header plus the 40-byte information header. The product is computed
    // as an int, so width and height must keep it below 2^31; 8000 x 8000 gives 192 000 000. The
    // size is that of a complete file, even when the caller adds fewer rows.
    PutLittle(bmp, quint32(54 + row * height), 4);
    PutLittle(bmp, 0, 4);
    PutLittle(bmp, 54, 4);
    for (quint32 v : {40u, quint32(width), quint32(height)}) PutLittle(bmp, v, 4);
    PutLittle(bmp, 1, 2);
    PutLittle(bmp, 24, 2);
    for (quint32 v : {0u, quint32(row * height), 2835u, 2835u, 0u, 0u}) PutLittle(bmp, v, 4);
    return bmp;
}

// A one-strip grey TIFF whose strip of a few PackBits bytes claims width x height pixels.
QByteArray TiffClaiming(quint32 width, quint32 height) {
    // In PackBits the byte 0x81 means -127, which repeats the next byte 1 + 127 = 128 times. Four
    // such pairs unpack to 512 grey pixels, far fewer than the claimed size.
    const QByteArray strip("\x81\x00\x81\x00\x81\x00\x81\x00", 8);
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    // The strip follows the 8-byte header directly, and the directory follows the strip at offset
    // 16. Both offsets are written into the file and must agree with the order of the appends
    // below.
    const quint32 stripAt = 8;
    const quint32 ifdAt = stripAt + quint32(strip.size());
    // TIFF wants its entries in ascending order of tag. Type 3 is a 16-bit value and type 4 a
    // 32-bit one. The rows per strip equal the height, which makes the single strip claim the
    // whole picture.
    const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                             {259, 3, 32773}, {262, 3, 1},      {273, 4, stripAt},
                             {277, 3, 1},     {278, 4, height}, {279, 4, quint32(strip.size())}};
    // The length of 4 is given because the signature ends in a zero byte that a plain string would
    // lose.
    QByteArray tiff("II*\0", 4);
    PutLittle(tiff, ifdAt, 4);
    tiff += strip;
    PutLittle(tiff, quint32(std::size(entries)), 2);
    for (const Entry& e : entries) {
        PutLittle(tiff, e.tag, 2);
        PutLittle(tiff, e.type, 2);
        // Each entry holds one value, stored in the entry itself. A 16-bit value sits in the first
        // two bytes of the four, which the low-byte-first order gives without a special case.
        PutLittle(tiff, 1, 4);
        PutLittle(tiff, e.value, 4);
    }
    // A next directory offset of zero ends the list, so the file has one picture.
    PutLittle(tiff, 0, 4);
    return tiff;
}

// A real progressive JPEG whose frame header is made to claim width x height pixels.
QByteArray ProgressiveJpegClaiming(int width, int height) {
    // interlace makes libvips write a progressive JPEG, whose frame header has the marker looked
    // for below. The scans still describe 64 x 48 pixels; only the claimed size is changed.
    VipsBlob* blob = Gradient(64, 48).jpegsave_buffer(vips::VImage::option()->set("interlace", true));
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray jpeg(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    const qsizetype sof = jpeg.indexOf("\xFF\xC2");
    EXPECT_GT(sof, 0);
    // After the two marker bytes come two bytes of length and one of precision, so the height
    // starts at offset 5 and the width at 7. JPEG stores them high byte first, unlike the other
    // formats built here. 40 000 is written as 9C 40.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

// A picture of a few bytes that claims more pixels than the limit is refused
// from its header: nothing is decoded, the destination stays as it was, and
// the report says why.
TEST_F(ImagingFitFileTest, PicturesClaimingTooManyPixelsAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // 13378 x 13378 is 178 970 884 pixels, just above the limit of 178 956 970, while 13377 x
    // 13377 = 178 944 129 would be below it. The last case therefore pins down the limit itself,
    // the others lie far beyond it.
    const Case cases[] = {
        {"GIF", GifClaiming(65535, 65535)},
        {"TIFF", TiffClaiming(60000, 60000)},
        {"progressive JPEG", ProgressiveJpegClaiming(40000, 40000)},
        {"TIFF just over the limit", TiffClaiming(13378, 13378)}, // 178 970 884 pixels
    };
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    const QByteArray previous("the picture shown so far");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the sources tiny, so that the claimed size and not the amount of data is what gets
        // refused.
        ASSERT_LT(c.bytes.size(), 1024);
        const QString source = PathOf(QStringLiteral("bomb"));
        WriteBytes(source, c.bytes);
        WriteBytes(destination, previous);
        EXPECT_FALSE(Fit(source, destination, Options(QSizeF(192, 108), PictureFitOption::Fill)));
        EXPECT_EQ(ReadBytes(destination), previous);
        // Only the source and the destination may be in the folder, which rules out a temporary
        // file left by the refused fit.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        const auto sent = SentReports();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().at("exception.message").find("is more than the limit of 178956970 pixels"),
                  std::string::npos)
            << sent.back().at("exception.message");
    }
}

// A progressive JPEG whose gathered coefficients fit the memory a fit may
// take is fitted as any other: only one that claims more is refused.
TEST_F(ImagingFitFileTest, AProgressiveJpegWithinTheLimitIsFitted) {
    const QString source = PathOf(QStringLiteral("progressive.jpg"));
    // A progressive JPEG spreads each block over several scans, so its coefficients must be
    // gathered before any pixel is final. 4000 x 3000 is large enough for that to matter and still
    // within the limit.
    VipsBlob* blob = Gradient(4000, 3000).jpegsave_buffer(vips::VImage::option()->set("interlace", true));
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    WriteBytes(source, QByteArray(static_cast<const char*>(data), qsizetype(length)));
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    ASSERT_TRUE(Fit(source, destination, Options(QSizeF(192, 108), PictureFitOption::Fill)));
    EXPECT_EQ(Read(destination).width(), 192);
}

// A large picture under the limit is fitted; BMP is no longer refused by the
// bitmap reader's own smaller memory limit, only by the memory a fit may take
// (36 million pixels are under it).
TEST_F(ImagingFitFileTest, ALargeBitmapUnderTheLimitIsFitted) {
    const int width = 6000, height = 6000;
    const QString source = PathOf(QStringLiteral("large.bmp"));
    {
        // 24-bit rows, bottom row first: the lower half blue, the upper half red.
        const int row = width * 3;
        // A row of 6000 pixels is 18 000 bytes, a multiple of four, so the pixels can be appended
        // without padding. Another width could need filler bytes here.
        QByteArray bmp = BmpHeader(width, height);
        QByteArray blue, red;
        for (int x = 0; x < width; ++x) {
            blue += QByteArray("\xFF\x00\x00", 3); // blue, green, red
            red += QByteArray("\x00\x00\xFF", 3);
        }
        // Reserves the whole 108 MB at once, so the 6000 appends do not move the growing buffer.
        // The block around this code frees it before the fit starts.
        bmp.reserve(bmp.size() + qsizetype(row) * height);
        for (int y = 0; y < height; ++y) bmp += y < height / 2 ? blue : red;
        WriteBytes(source, bmp);
    }
    const QString destination = PathOf(QStringLiteral("fitted.bmp"));
    ASSERT_TRUE(Fit(source, destination, Options(QSizeF(192, 108), PictureFitOption::Fill)));
    const vips::VImage out = Read(destination);
    EXPECT_EQ(out.width(), 192);
    EXPECT_EQ(out.height(), 108);
    // Filled to 192 x 192 and cut by 42 rows at the top, output row 10 comes from row 52 and row
    // 100 from row 142. They lie on either side of the middle at 96, so red above blue also shows
    // that the bottom-first order was respected.
    EXPECT_TRUE(Near(Pixel(out, 96, 10), {255, 0, 0}, 8)) << ToString(Pixel(out, 96, 10));
    EXPECT_TRUE(Near(Pixel(out, 96, 100), {0, 0, 255}, 8)) << ToString(Pixel(out, 96, 100));
}

namespace {

// The most this process has held at once, in bytes.
qint64 PeakBytes() {
    // VmHWM is the high-water mark of resident memory that Linux gives in kB, hence the factor
    // 1024. It never goes down during the life of a process, so it can be tied to one fit only if
    // that fit has the process to itself. -1 stands for a value that could not be read.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// An 8-bit (or, with `fourBits`, 4-bit) run-length coded BMP of width x
// height: its palette gives index 1 red and index 2 blue, and `stream` is
// its coded rows, bottom row first.
QByteArray RleBmp(int width, int height, bool fourBits, const QByteArray& stream, quint32 claimedSize = 0) {
    // The palette has four bytes per colour, so the coded rows begin at 54 + 64 = 118 for 4 bits
    // and at 54 + 1024 = 1078 for 8 bits.
    const int colours = fourBits ? 16 : 256;
    const quint32 offset = 54 + 4 * quint32(colours);
    QByteArray bmp("BM");
    PutLittle(bmp, offset + quint32(stream.size()), 4);
    PutLittle(bmp, 0, 4);
    PutLittle(bmp, offset, 4);
    for (quint32 v : {40u, quint32(width), quint32(height)}) PutLittle(bmp, v, 4);
    PutLittle(bmp, 1, 2);
    PutLittle(bmp, fourBits ? 4 : 8, 2);
    // A claimed size of 0 means the true length of the stream. Any other value goes into the
    // header as it is, which lets a short file claim gigabytes of coded rows.
    const quint32 size = claimedSize ? claimedSize : quint32(stream.size());
    // The first value is the compression: 1 for runs of 8-bit indices, 2 for runs of 4-bit ones.
    // It must match the bit count written just before it.
    for (quint32 v : {fourBits ? 2u : 1u, size, 2835u, 2835u, quint32(colours), 0u}) PutLittle(bmp, v, 4);
    for (int i = 0; i < colours; ++i) // blue, green, red, unused
        bmp += i == 1   ? QByteArray("\x00\x00\xFF\x00", 4)
               : i == 2 ? QByteArray("\xFF\x00\x00\x00", 4)
                        : QByteArray(4, '\0');
    return bmp + stream;
}

// Coded rows of width x height: the lower half in index 2 (blue), the upper
// half in index 1 (red), in runs of up to 255, each row ended (a row of 300
// takes 6 bytes); then the end of the picture.
QByteArray RleRows(int width, int height, bool fourBits) {
    QByteArray stream;
    for (int y = 0; y < height; ++y) {
        // The first row coded is the bottom one, so the lower indices of y give the blue half.
        const char index = y < height / 2 ? 2 : 1;
        for (int x = 0; x < width; x += 255) {
            // A run is a count and a value, and the count has one byte. A row of 300 becomes runs
            // of 255 and 45.
            stream += char(std::min(255, width - x));
            // A 4-bit run alternates between the two halves of its value byte, so both halves
            // carry the same index to give one colour: 0x22 for blue.
            stream += fourBits ? char(index << 4 | index) : index;
        }
        // Two zeros end a row, and 00 01 ends the picture. A complete stream thus closes with four
        // bytes of marks and no pixels, which the tests below cut off or replace.
        stream += QByteArray("\x00\x00", 2);
    }
    return stream + QByteArray("\x00\x01", 2);
}

// A 24-bit BMP of width x height whose rows stop after `rows` of them.
QByteArray BmpWithRows(int width, int height, int rows) {
    // The header still promises all the rows. With fewer rows than the height the file ends too
    // early, and with as many it is a complete grey picture.
    QByteArray bmp = BmpHeader(width, height);
    bmp += QByteArray(qsizetype((width * 3 + 3) / 4 * 4) * rows, '\x7F');
    return bmp;
}

} // namespace

// One fit to a 1920 x 1080 desktop in a process of its own, which tells
// whether it fitted and the most memory it held.
TEST(ImagingFitPeakChild, DISABLED_FitsOnePicture) {
    // The DISABLED_ prefix keeps this out of an ordinary run; the memory test starts it by its
    // full name. It checks nothing itself: the parent judges the printed line.
    const QString fit = qEnvironmentVariable("BRIGHTMERE_TEST_FIT");
    const QString source = qEnvironmentVariable("BRIGHTMERE_TEST_SOURCE");
    bool fitted = false;
    // This path decodes to an image in memory and writes no destination. It throws on failure
    // where the fit returns false, so the exception is turned into the same "not fitted" answer.
    if (fit == QLatin1String("Bitmap")) { // decoded for showing, as the window does
        try {
            const QImage bitmap = Platform::WaitFor(ImagingHelper::DecodeBitmapAsync(source, QSize(1920, 1080)));
            fitted = bitmap.size() == QSize(1920, 1080);
        } catch (const std::exception&) {}
    } else {
        fitted = Fit(source, qEnvironmentVariable("BRIGHTMERE_TEST_DESTINATION"),
                     Options(QSizeF(1920, 1080),
                             fit == QLatin1String("Center") ? PictureFitOption::Center : PictureFitOption::Fill));
    }
    // The parent looks for the word "fitted" at the start of a line and splits it into exactly
    // four words, so this format and the parsing there must change together. The peak is read
    // last, after the fit has taken all it needs.
    std::printf("fitted %d peak %lld\n", fitted ? 1 : 0, static_cast<long long>(PeakBytes()));
    std::fflush(stdout);
}

// Whatever a picture claims, a fit stays within 512 MiB: a JPEG is shrunk as
// it is decoded, a picture of any other format is refused from its header
// when it cannot be, and one whose data ends before its pixels do is refused.
// A 35-byte GIF claiming 13 370 x 13 370 once became the desktop at 1.28 GiB.
TEST_F(ImagingFitFileTest, AFitStaysWithinItsMemoryWhateverThePictureClaims) {
    // 13370 x 13370 is 178 756 900 pixels, just under the limit on pixels, so this JPEG is not
    // refused for its size and must be shrunk while it is decoded.
    const QString jpeg = PathOf(QStringLiteral("large.jpg"));
    vips::VImage::black(13370, 13370, vips::VImage::option()->set("bands", 3))
        .linear(1.0, 120.0)
        .cast(VIPS_FORMAT_UCHAR)
        .jpegsave(QFile::encodeName(jpeg).constData());
    // JPEGs that cannot be shrunk while they are decoded: a panorama under
    // twice the desktop's height (held whole, it would take 394 MiB before
    // it is scaled), the same cut short, turned upright, and turned pictures
    // shown unscaled on either side of what a fit may hold.
    const auto largeJpeg = [&](const char* name, int width, int height, int orientation) {
        const QString path = PathOf(QString::fromLatin1(name));
        Write(vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3))
                  .linear(1.0, 90.0)
                  .cast(VIPS_FORMAT_UCHAR),
              path, Format::Jpeg, orientation);
        return path;
    };
    const QString panorama = largeJpeg("panorama.jpg", 65500, 2100, 0);
    const QString cutPanorama = PathOf(QStringLiteral("cut-panorama.jpg"));
    const QByteArray whole = ReadBytes(panorama);
    // Half of the bytes: the header is whole and claims the full size, but the rows end midway.
    WriteBytes(cutPanorama, whole.left(whole.size() / 2));
    const QString turnedPanorama = largeJpeg("turned-panorama.jpg", 2100, 65500, 6);
    // At three bytes a pixel 11 000 x 11 000 takes 346 MiB and 13 000 x 13 000 takes 484 MiB.
    // Turned and unscaled, a picture has to be held whole, so the 384 MiB that a fit may decode
    // into lies between the two.
    const QString turnedUnderLimit = largeJpeg("turned-11000.jpg", 11000, 11000, 6);
    const QString turnedOverLimit = largeJpeg("turned-13000.jpg", 13000, 13000, 8);
    ASSERT_EQ(OrientationOf(turnedOverLimit), 8);
    struct Case {
        const char* what;
        QString source;
        bool fitted;
        const char* fit = "Fill";
    };
    const QString gif = PathOf(QStringLiteral("claiming.gif"));
    WriteBytes(gif, GifClaiming(13370, 13370));
    ASSERT_EQ(ReadBytes(gif).size(), 35);
    const QString bmp = PathOf(QStringLiteral("large.bmp"));
    WriteBytes(bmp, BmpWithRows(6000, 6000, 6000));
    const QString rle = PathOf(QStringLiteral("claiming-rle.bmp"));
    // One run of 255 pixels and an end of row, under a header that claims 6000 x 6000 pixels and
    // nearly 4 GiB of coded rows. Neither claim may lead to memory being taken.
    WriteBytes(rle, RleBmp(6000, 6000, false, QByteArray("\xFF\x01\x00\x00", 4), 0xFFFFFFF0u));
    const Case cases[] = {
        {"a 35-byte GIF claiming 13 370 x 13 370", gif, false},
        {"a JPEG of 13 370 x 13 370", jpeg, true},
        {"a BMP of 6000 x 6000", bmp, true},
        {"an RLE BMP of a few bytes claiming 6000 x 6000", rle, false},
        {"a JPEG of 65 500 x 2100", panorama, true},
        {"a JPEG of 65 500 x 2100 cut short", cutPanorama, false},
        {"a JPEG of 65 500 x 2100 decoded to a bitmap", panorama, true, "Bitmap"},
        {"a turned JPEG of 2100 x 65 500", turnedPanorama, true},
        {"a turned JPEG of 11 000 x 11 000 shown unscaled", turnedUnderLimit, true, "Center"},
        {"a turned JPEG of 13 000 x 13 000 shown unscaled", turnedOverLimit, false, "Center"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString destination = PathOf(QStringLiteral("fitted"));
        // The destination is shared by the cases, and its existence is checked at the end, so it
        // must not be left over from the case before.
        QFile::remove(destination);
        TestChild child(QStringLiteral("ImagingFitPeakChild.DISABLED_FitsOnePicture"),
                        {{QStringLiteral("BRIGHTMERE_TEST_SOURCE"), c.source},
                         {QStringLiteral("BRIGHTMERE_TEST_DESTINATION"), destination},
                         {QStringLiteral("BRIGHTMERE_TEST_FIT"), QString::fromLatin1(c.fit)}});
        std::optional<QByteArray> line;
        // The child's test framework prints lines of its own first; they are skipped until the
        // answer comes. If the child ends without one, the optional is empty and the check below
        // shows its output.
        for (line = child.NextLine(); line && !line->startsWith("fitted "); line = child.NextLine()) {}
        ASSERT_TRUE(line) << child.Output().toStdString();
        const QList<QByteArray> words = line->split(' ');
        ASSERT_EQ(words.size(), 4);
        EXPECT_EQ(words[1] == "1", c.fitted);
        const qint64 peak = words[3].toLongLong();
        std::printf("%s: peak %lld MiB\n", c.what, static_cast<long long>(peak >> 20));
        // A peak that could not be read is negative and would pass the upper limit, so it is ruled
        // out first.
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, qint64(512) << 20);
        EXPECT_TRUE(child.Passed());
        // A refused fit must leave no destination at all, and neither does the bitmap path, even
        // when it succeeds.
        EXPECT_EQ(QFileInfo::exists(destination), c.fitted && std::strcmp(c.fit, "Bitmap") != 0);
    }
}

// Refused before anything is decoded, with the reason in the report: a
// picture that would take more memory than a fit may, and one whose data
// ends before its pixels do.
TEST_F(ImagingFitFileTest, PicturesCutShortOrTooLargeToDecodeAreRefused) {
    // Each holds 200 rows of six bytes and two closing bytes, 1202 in all.
    const QByteArray rle8 = RleRows(300, 200, false), rle4 = RleRows(300, 200, true);
    // Every call writes to the same path and returns the bytes, so the pictures live in memory and
    // only the last one stays on disk.
    const auto jpeg = [&](const vips::VImage& image, int orientation) {
        const QString path = PathOf(QStringLiteral("picture.jpg"));
        Write(image, path, Format::Jpeg, orientation);
        return ReadBytes(path);
    };
    // 12 000 x 12 000 at three bytes a pixel is 412 MiB, more than a fit may hold. Center at a
    // small size does not scale it, so it cannot be made smaller before it is turned.
    const QByteArray turned = jpeg(Solid(12000, 12000, {40, 80, 120}), 6);
    // Too large to hold before it is scaled: it is read through instead.
    const QByteArray panorama = jpeg(Gradient(65500, 2100), 0);
    const QByteArray cutPanorama = panorama.left(panorama.size() / 2);
    // Filled onto a wide desktop, only its middle rows are shown: the cut
    // below them would never be met.
    const QByteArray tall = jpeg(Gradient(2100, 65500), 0);
    // Filled to 1920 wide the picture is about 59 886 rows high, and the 1080 rows shown end just
    // past its middle. The cut after three quarters of the bytes lies well below them.
    const QByteArray cutTall = tall.left(tall.size() * 3 / 4);
    // Decoded at half its size, the same below the rows a fill shows.
    const QByteArray square = jpeg(Gradient(4000, 4000), 0);
    // Filled to 1920 x 1920, rows 420 to 1499 are shown, which end at 78 percent of the height. 85
    // percent of the bytes are kept, so the damage falls in the rows the crop drops.
    const QByteArray cutSquare = square.left(square.size() * 17 / 20);
    struct Case {
        const char* what;
        QByteArray bytes;
        // A part of the expected text. "remature end" goes without its first letter so that it
        // matches with a capital or a small one.
        const char* reason;
        PictureFitOption fit = PictureFitOption::Fill;
        QSizeF size = QSizeF(192, 108);
    };
    // The 8000 x 8000 bitmaps also lack most of their rows, yet the reason must be the memory, so
    // the size is judged before the data. The GIF claiming 2000 x 2000 is small enough to get past
    // that and is then refused for its missing data. In the coded rows, 00 09 announces nine
    // literal pixels and only three follow, and 00 02 announces a move by two bytes and only one
    // follows.
    const Case cases[] = {
        {"GIF too large to decode", GifClaiming(8000, 8000), "cannot be decoded within 384 MiB"},
        {"progressive JPEG too large to hold its scans", ProgressiveJpegClaiming(13370, 13370),
         "cannot be decoded within 384 MiB"},
        {"BMP too large to decode", BmpWithRows(8000, 8000, 0), "cannot be decoded within 384 MiB"},
        {"RLE BMP too large to decode", RleBmp(8000, 8000, false, rle8), "cannot be decoded within 384 MiB"},
        {"GIF whose data ends at once", GifClaiming(2000, 2000), "cut short"},
        {"BMP missing rows", BmpWithRows(300, 200, 150), "cut short"},
        {"BMP missing every row", BmpWithRows(300, 200, 0), "cut short"},
        {"RLE8 BMP cut inside its rows", RleBmp(300, 200, false, rle8.left(rle8.size() / 2)), "cut short"},
        {"RLE4 BMP cut inside its rows", RleBmp(300, 200, true, rle4.left(rle4.size() / 2)), "cut short"},
        {"RLE8 BMP without any rows", RleBmp(300, 200, false, {}), "cut short"},
        {"RLE8 BMP whose pixels as they are are cut",
         RleBmp(300, 200, false, rle8.left(rle8.size() - 4) + QByteArray("\x00\x09\x01\x01\x01", 5)), "cut short"},
        {"RLE8 BMP whose move is cut", RleBmp(300, 200, false, QByteArray("\x00\x02\x05", 3)), "cut short"},
        {"RLE8 BMP of a few bytes claiming a large size",
         RleBmp(6000, 6000, false, QByteArray("\xFF\x01\x00\x00", 4), 0xFFFFFFF0u), "cut short"},
        {"turned JPEG too large to hold unscaled", turned, "cannot be turned within 384 MiB", PictureFitOption::Center},
        {"JPEG too large to hold, cut short", cutPanorama, "remature end"},
        {"JPEG too large to hold, cut short before an end marker", cutPanorama + "\xFF\xD9", "remature end"},
        {"JPEG too large to hold, cut below the rows shown", cutTall, "remature end", PictureFitOption::Fill,
         QSizeF(1920, 1080)},
        {"JPEG cut below the rows shown", cutSquare, "remature end", PictureFitOption::Fill, QSizeF(1920, 1080)},
    };
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    // The old content is no picture, which does not matter: it is only compared byte for byte to
    // show that a refusal leaves it alone.
    const QByteArray previous("the picture shown so far");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = PathOf(QStringLiteral("refused"));
        WriteBytes(source, c.bytes);
        WriteBytes(destination, previous);
        EXPECT_FALSE(Fit(source, destination, Options(c.size, c.fit)));
        EXPECT_EQ(ReadBytes(destination), previous);
        const auto sent = SentReports();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().at("exception.message").find(c.reason), std::string::npos)
            << sent.back().at("exception.message");
    }

    // Whole ones of the same kinds still fit, whatever size their header
    // gives the coded rows; a coded picture may skip pixels and end early.
    struct Whole {
        const char* what;
        QByteArray bytes;
        // False for the plain grey bitmap and for the one that skips pixels, which do not have red
        // above blue; only their width is checked.
        bool rows = true; // red above, blue below
    };
    // Dropping the last four bytes removes an end of row and the end of the picture but no pixel,
    // so this one still fits, unlike the streams cut in the middle. The last case codes 50 of its
    // 200 rows, moves 16 pixels on and 16 rows up and then ends properly, which makes the rest
    // skipped and not cut short.
    const Whole wholes[] = {
        {"BMP", BmpWithRows(300, 200, 200), false},
        {"RLE8 BMP", RleBmp(300, 200, false, rle8)},
        {"RLE4 BMP", RleBmp(300, 200, true, rle4)},
        {"RLE8 BMP claiming a large size", RleBmp(300, 200, false, rle8, 0xFFFFFFF0u)},
        {"RLE8 BMP without its last marks", RleBmp(300, 200, false, rle8.left(rle8.size() - 4))},
        {"RLE8 BMP that skips pixels and ends early",
         RleBmp(300, 200, false, rle8.left(6 * 50) + QByteArray("\x00\x02\x10\x10\x00\x01", 6)), false},
    };
    for (const Whole& w : wholes) {
        SCOPED_TRACE(w.what);
        const QString source = PathOf(QStringLiteral("whole.bmp"));
        WriteBytes(source, w.bytes);
        ASSERT_TRUE(Fit(source, destination, Options(QSizeF(192, 108), PictureFitOption::Fill)));
        const vips::VImage out = Read(destination);
        EXPECT_EQ(out.width(), 192);
        if (w.rows) {
            // Row 10 of the output lies in the upper half and row 100 in the lower, since filling
            // 300 x 200 gives 192 x 128 with 10 rows cut at each end.
            EXPECT_TRUE(Near(Pixel(out, 96, 10), {255, 0, 0}, 8)) << ToString(Pixel(out, 96, 10));
            EXPECT_TRUE(Near(Pixel(out, 96, 100), {0, 0, 255}, 8)) << ToString(Pixel(out, 96, 100));
        }
    }
}

TEST_F(ImagingFitFileTest, AFailureReportNamesTheFilesSizeBoundsAndFit) {
    const QString source = PathOf(QStringLiteral("good.jpg"));
    Write(Gradient(400, 300), source, Format::Jpeg);
    const QString destination = PathOf(QStringLiteral("fitted.jpg"));
    // Span is refused before any bounds are worked out, which is why the report has zeros for
    // them. The width of 192.5 shows that the size is reported as it was given, without rounding.
    ASSERT_FALSE(Fit(source, destination, Options(QSizeF(192.5, 108), PictureFitOption::Span)));
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    // Keys and values are compared letter for letter, so both sides must spell them alike. Entries
    // that the report has beyond these are not looked at.
    const std::map<std::string, std::string> expected = {
        {"Source.FileName", "good.jpg"},
        {"Source.Path", source.toStdString()},
        {"Destination.FileName", "fitted.jpg"},
        {"Destination.Path", destination.toStdString()},
        {"PictureSize.IsEmpty", "False"},
        {"PictureSize.Width", "192.5"},
        {"PictureSize.Height", "108"},
        {"Bounds.Width", "0"},
        {"Bounds.Heigt", "0"},
        {"Bounds.X", "0"},
        {"Bounds.Y", "0"},
        {"PictureFit", "Span"},
        {"Code", "IHP001"},
    };
    // Looks a key up only when it is there. A missing one then shows as "(none)" with its name,
    // where at() would throw and end the test at the first.
    for (const auto& [key, value] : expected) EXPECT_EQ(sent[0].count(key) ? sent[0].at(key) : "(none)", value) << key;
}

// The pixels a checked download keeps are shrunk by whole pixels before a
// smaller fit scales them, exactly as libvips' own shrink averages them:
// grey and colour, and the last row and column repeated where the shrunk
// size rounds up (the scaling then takes the rest).
TEST(ImagingKeptPixelsTest, KeptPixelsShrinkAsLibvipsShrinks) {
    // This test does not use the file fixture, so it starts the library itself before its first
    // libvips call.
    Imaging::Helpers::EnsureImagingLibrary();
    // A tiny JPEG that only serves to make an EncodedPicture for the call below. The pixels under
    // test are the ones passed beside it.
    VipsBlob* blob = VImage::black(8, 8).jpegsave_buffer();
    const QByteArray carrier(static_cast<const char*>(VIPS_AREA(blob)->data), qsizetype(VIPS_AREA(blob)->length));
    vips_area_unref(VIPS_AREA(blob));
    const auto picture = Imaging::Helpers::EncodedPicture::FromBytes(carrier);
    struct Case {
        int width, height, bands;
        std::uint32_t scaledWidth, scaledHeight;
    };
    // The factors are 3, 3, 4 and 5. 2560 x 1440 shrinks to exactly 853 x 480. 2561 x 1442 gives
    // 853.67 x 480.67, which rounds up to 854 x 481 and needs the scaling after it. 1001 x 601
    // rounds down to 250 x 150, and 1003 x 603 rounds up to 201 x 121.
    for (const Case& c : {Case{2560, 1440, 3, 853, 480}, Case{2561, 1442, 3, 853, 480}, Case{1001, 601, 1, 250, 150},
                          Case{1003, 603, 3, 200, 120}}) {
        // Noise makes every pixel differ from its neighbours, so an average over the wrong pixels
        // cannot give the right result by chance. Each further band is noise of its own, so
        // swapped bands show as well.
        VImage held = VImage::gaussnoise(c.width, c.height, VImage::option()->set("mean", 128.0)->set("sigma", 50.0));
        for (int b = 1; b < c.bands; ++b)
            held = held.bandjoin(
                VImage::gaussnoise(c.width, c.height, VImage::option()->set("mean", 100.0)->set("sigma", 60.0)));
        held = held.cast(VIPS_FORMAT_UCHAR)
                   .copy(VImage::option()->set("interpretation",
                                                c.bands == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB))
                   .copy_memory();
        // Only the scaled size is set. The bounds, rotation and flip stay at their defaults, so
        // the comparison is about the shrinking and scaling alone.
        BitmapTransform t;
        t.ScaledWidth = c.scaledWidth;
        t.ScaledHeight = c.scaledHeight;
        const VImage fitted = Imaging::Helpers::Internal::ApplyTransform(picture, t, true, &held);

        // Whole-number division on both axes, and the smaller of the two, so the shrunk picture
        // does not fall below the wanted size on either side: min(2561 / 853, 1442 / 480) = 3.
        const int factor = int(std::min(std::uint32_t(c.width) / c.scaledWidth, std::uint32_t(c.height) / c.scaledHeight));
        VImage expected = held.shrink(factor, factor);
        // Scales only when the shrink has not met the size already. Scaling to the same size could
        // still change pixels and spoil the exact comparison.
        if (expected.width() != int(c.scaledWidth) || expected.height() != int(c.scaledHeight))
            expected = Imaging::Helpers::Internal::ScaleTo(expected, int(c.scaledWidth), int(c.scaledHeight));
        ASSERT_EQ(fitted.width(), int(c.scaledWidth)) << c.width;
        ASSERT_EQ(fitted.height(), int(c.scaledHeight)) << c.width;
        ASSERT_EQ(fitted.bands(), c.bands) << c.width;
        size_t fittedSize = 0, expectedSize = 0;
        void* a = fitted.write_to_memory(&fittedSize);
        void* b = expected.write_to_memory(&expectedSize);
        ASSERT_EQ(fittedSize, expectedSize);
        // The bytes must be identical, with no tolerance, because the shrink of the kept pixels
        // has to follow libvips' own rounding.
        EXPECT_EQ(std::memcmp(a, b, fittedSize), 0) << c.width << " x " << c.height << ", " << c.bands << " bands";
        // write_to_memory hands its buffers to the caller, who releases them with g_free.
        g_free(a);
        g_free(b);
    }
}
