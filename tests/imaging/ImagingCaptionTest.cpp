/*
 * Checks captions at two levels: the box, font size and line lengths that CaptionLayout computes,
 * and the pixels found in the finished picture. The layout tests mostly use a monospaced font, so
 * the expected lines follow from plain division. Most pixel tests go through Captioned, which
 * draws on a solid picture without scaling it, and InkOf, which reduces the result to the bounds
 * of the bright text. Others hand encoded bytes to the drawing and padding calls, then compare
 * what comes back and how many reports were added. The last test compares a blended RGBA layer
 * with libvips' own result.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "imaging/helpers/ImagingCodec.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/helpers/ImagingTextLayout.h"
#include "imaging/helpers/internal/ImagingOverlay.h"
#include "platform/WaitFor.h"
#include "tests/imaging/ImagingTestPictures.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::TextAlignment;
using Data::Pictures::PictureFitOption;
using Imaging::PictureOptimizeOptions;
using Imaging::PictureTextOverlayOptions;
using Imaging::Helpers::CaptionLayout;
using Imaging::Helpers::ImagingHelper;

namespace {

PictureTextOverlayOptions Monospaced(const QString& text, TextAlignment alignment = TextAlignment::BottomRight) {
    PictureTextOverlayOptions options(text);
    options.FontFamily = QStringLiteral("DejaVu Sans Mono"); // 12.04 pixels a character at 20 pixels
    options.FontSize = 20;
    options.TextAlignment = alignment;
    return options;
}

// Gives 6 * count - 1 characters, as no space follows the last word: 77 for 13 words, 71 for 12. A
// wrapped line counts the space it breaks at, so eleven words make a line of 66, and the lengths
// of all lines add up to the whole text.
QString Words(int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) words << QStringLiteral("abcde");
    return words.join(QLatin1Char(' '));
}

class ImagingCaptionTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        // Black serves the tests that look for text alone. Grey serves the shadow test, since a
        // shadow can only show as darkening on a ground that is brighter than black.
        Write(Solid(960, 540, {0, 0, 0}), PathOf(QStringLiteral("black.png")), Format::Png);
        Write(Solid(960, 540, {128, 128, 128}), PathOf(QStringLiteral("grey.png")), Format::Png);
    }

    // The picture fitted to its own size with the caption drawn, as the
    // fitted file of a target is made.
    vips::VImage Captioned(const QString& source, const PictureTextOverlayOptions& caption) {
        // The target size equals the size of the source pictures, so nothing is scaled and a pixel
        // position in the result can be compared directly with a box computed for 960 x 540.
        PictureOptimizeOptions options(QSizeF(960, 540));
        options.TextOverlay = caption;
        const QString destination = PathOf(QStringLiteral("captioned.jpg"));
        EXPECT_TRUE(Platform::WaitFor(ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(
            PathOf(source), destination, std::optional<PictureOptimizeOptions>(options), false)));
        // The sources are PNG files, so this also shows that the picture was encoded anew with its
        // caption and not merely copied.
        EXPECT_EQ(FormatOf(destination), "JPEG");
        return Read(destination);
    }
};

// A default Ink is empty because right starts below left. Since the bounds are inclusive, a single
// pixel has right equal to left and is not empty, and a width is right - left + 1.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    bool Empty() const { return right < left; }
};

// The bounds of the pixels whose brightest channel passes the threshold.
Ink InkOf(const vips::VImage& image, double threshold = 128) {
    // Only band 0 is compared. The comparison yields 255 or 0 for a pixel, and the division makes
    // that 1 or 0, so the sums taken below are counts of ink pixels.
    const vips::VImage mask = (image.extract_band(0) > threshold) / 255;
    Ink ink;
    // Leaves before the bounds are seeded, so a picture without ink returns the default Ink and
    // callers can rely on Empty().
    if (mask.max() <= 0) return ink;
    vips::VImage rows;
    // The projection gives one image a single row high and one a single column wide, so the two
    // loops read width + height points instead of every pixel.
    const vips::VImage columns = mask.project(&rows); // sums of each column, and of each row
    // The seeds lie just past the far edges, so the first hit always lowers them; with the default
    // of 0 the minimum would stay at 0. The right and bottom bounds need no seed, as each later
    // hit overwrites them and the last one stays.
    ink.left = image.width(), ink.top = image.height();
    for (int x = 0; x < image.width(); ++x)
        if (columns.getpoint(x, 0)[0] > 0) ink.left = std::min(ink.left, x), ink.right = x;
    for (int y = 0; y < image.height(); ++y)
        if (rows.getpoint(0, y)[0] > 0) ink.top = std::min(ink.top, y), ink.bottom = y;
    return ink;
}

} // namespace

// The box narrows while the last line is at most a third of the line before
// it; the widths tried shrink by 100, 200, 300 … and a stop goes back to the
// first width.
TEST(ImagingCaptionLayoutTest, TheNarrowingLoopChoosesTheLines) {
    // The width is that of the picture, and the first box tried is width / 2.4: 800 for 1920,
    // 83.33 for 200. The tried list holds each width in order, including the first one again where
    // the loop went back to it.
    struct Case {
        const char* what;
        QString text;
        float width;
        std::vector<float> tried;
        float chosen;
        std::vector<int> lines;
    };
    // Traced for 12 words: 800 gives 66 + 5, and 5 is at most 22, so it narrows; 700 gives 54 +
    // 17, and 17 is at most 18, so it narrows again; 500 gives 42 + 29, and 29 is over 14, so it
    // stops. The two ABCDEFGHIJ cases end for different reasons: at 200 the next step of 400 would
    // leave no width, while at 4400 a step of 900 would still fit and the limit on passes ends the
    // loop.
    const Case cases[] = {
        {"one short line is laid out once", QStringLiteral("Hello"), 1920, {800}, 800, {5}},
        {"13 words: 66 + 11 characters at 800, then 54 + 23 at 700", Words(13), 1920, {800, 700}, 700, {54, 23}},
        {"12 words: narrowed twice to 42 + 29 at 500", Words(12), 1920, {800, 700, 500}, 500, {42, 29}},
        {"a last line that stays short goes back to the first width",
         QStringLiteral("ABCDEFGHIJ\nx"),
         1920,
         {800, 700, 500, 200, 800},
         800,
         {10, 1}},
        {"after nine passes the first width is taken again",
         QStringLiteral("ABCDEFGHIJ\nx"),
         19200,
         {8000, 7900, 7700, 7400, 7000, 6500, 5900, 5200, 4400, 8000},
         8000,
         {10, 1}},
        {"a box under 100 pixels narrows by 35",
         QStringLiteral("ABC\nx"),
         200,
         {83.333336f, 48.333336f, 83.333336f},
         83.333336f,
         {3, 1}},
        {"a box of 35 pixels or less stops at once", QStringLiteral("ABC\nx"), 80, {33.333336f}, 33.333336f, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionLayout layout(Monospaced(c.text), c.width, 1080);
        ASSERT_TRUE(layout.Placement());
        const auto& p = *layout.Placement();
        // The counts must agree before the loop indexes both lists by the same i.
        ASSERT_EQ(p.WidthsTried.size(), c.tried.size());
        for (size_t i = 0; i < c.tried.size(); ++i) EXPECT_NEAR(p.WidthsTried[i], c.tried[i], 0.01) << i;
        EXPECT_NEAR(p.BoxWidth, c.chosen, 0.01);
        EXPECT_EQ(p.LineLengths, c.lines);
        // Guards the line lengths above: if another family had been substituted, they would have
        // been measured with other character widths.
        EXPECT_EQ(p.FontFamily, "DejaVu Sans Mono");
    }
}

TEST(ImagingCaptionLayoutTest, TheBoxIsPlacedByAlignmentAndMargins) {
    // Left and top positions are the margins themselves; right and bottom ones count back from the
    // far edge: 1920 - 90 - 800 = 1030 and 1080 - 160 - 540 = 380. Centre and middle split the
    // free room of the whole picture and ignore the margins: (1920 - 960) / 2 = 480 and (1080 -
    // 540) / 2 = 270.
    struct Case {
        TextAlignment alignment;
        float boxWidth, x, y;
    };
    // 1920 x 1080, margins 90, 60, 90, 160: a box 800 wide (960 when centred)
    // and 540 high.
    const Case cases[] = {
        {TextAlignment::TopLeft, 800, 90, 60},        {TextAlignment::TopCenter, 960, 480, 60},
        {TextAlignment::TopRight, 800, 1030, 60},     {TextAlignment::BottomLeft, 800, 90, 380},
        {TextAlignment::BottomCenter, 960, 480, 380}, {TextAlignment::BottomRight, 800, 1030, 380},
        {TextAlignment::MiddleLeft, 800, 90, 270},    {TextAlignment::MiddleCenter, 960, 480, 270},
        {TextAlignment::MiddleRight, 800, 1030, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        CaptionLayout layout(Monospaced(QStringLiteral("Hello"), c.alignment), 1920, 1080);
        ASSERT_TRUE(layout.Placement());
        EXPECT_FLOAT_EQ(layout.Placement()->BoxWidth, c.boxWidth);
        EXPECT_FLOAT_EQ(layout.Placement()->BoxHeight, 540);
        EXPECT_FLOAT_EQ(layout.Placement()->X, c.x);
        EXPECT_FLOAT_EQ(layout.Placement()->Y, c.y);
    }
    // Values outside the nine alignments above yield no placement at all, rather than falling back
    // to one of the nine, so callers have to test Placement() before using it.
    for (int none : {0, 10, -1})
        EXPECT_FALSE(CaptionLayout(Monospaced(QStringLiteral("Hello"), TextAlignment(none)), 1920, 1080).Placement());
}

TEST(ImagingCaptionLayoutTest, AFamilyThatIsNotInstalledResolvesToAnInstalledOne) {
    PictureTextOverlayOptions missing(QStringLiteral("Hello"));
    missing.FontFamily = QStringLiteral("No Such Font Family");
    const PictureTextOverlayOptions byDefault(QStringLiteral("Hello")); // "Segoe UI", not installed here either
    // The layout is a temporary that ends with this statement, so the family name is kept in a
    // QString of its own.
    const QString resolved = CaptionLayout(missing, 1920, 1080).Placement()->FontFamily;
    EXPECT_FALSE(resolved.isEmpty());
    EXPECT_NE(resolved, missing.FontFamily);
    // Two different missing names must end at the same family, so the fallback does not depend on
    // which name was asked for.
    EXPECT_EQ(resolved, CaptionLayout(byDefault, 1920, 1080).Placement()->FontFamily);
}

// On a real 960 x 540 picture the text lands in its box (box width 400, 480
// centred; height 270; margins 90, 60, 90, 160), against the side the
// alignment names.
TEST_F(ImagingCaptionTest, AlignmentAndMarginsPutTheTextInItsBox) {
    enum Side { Start, Centre, End };
    struct Case {
        TextAlignment alignment;
        int left, top, width; // the box
        Side horizontal, vertical;
    };
    // The same rules as for 1920 x 1080, at half the size but with unchanged margins: right is 960
    // - 90 - 400 = 470, bottom is 540 - 160 - 270 = 110, and middle is (540 - 270) / 2 = 135.
    const Case cases[] = {
        {TextAlignment::TopLeft, 90, 60, 400, Start, Start},
        {TextAlignment::TopCenter, 240, 60, 480, Centre, Start},
        {TextAlignment::TopRight, 470, 60, 400, End, Start},
        {TextAlignment::BottomLeft, 90, 110, 400, Start, End},
        {TextAlignment::BottomCenter, 240, 110, 480, Centre, End},
        {TextAlignment::BottomRight, 470, 110, 400, End, End},
        {TextAlignment::MiddleLeft, 90, 135, 400, Start, Centre},
        {TextAlignment::MiddleCenter, 240, 135, 480, Centre, Centre},
        {TextAlignment::MiddleRight, 470, 135, 400, End, Centre},
    };
    const int boxHeight = 270;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        PictureTextOverlayOptions caption(QStringLiteral("HELLO WORLD"));
        caption.FontFamily = QStringLiteral("DejaVu Sans");
        caption.FontSize = 20;
        caption.HasShadowEffect = false;
        caption.TextAlignment = c.alignment;
        const Ink ink = InkOf(Captioned(QStringLiteral("black.png"), caption));
        ASSERT_FALSE(ink.Empty());
        // Being inside the box is not enough to prove the alignment, because this short text would
        // fit there at either side. The switches below therefore also tie it to the named side, or
        // compare its midpoint with that of the box.
        EXPECT_GE(ink.left, c.left);
        EXPECT_LE(ink.right, c.left + c.width);
        EXPECT_GE(ink.top, c.top);
        EXPECT_LE(ink.bottom, c.top + boxHeight);
        // Against its side: within a glyph's side bearing horizontally, and
        // within the gap between the line's edge and the capitals vertically.
        const double middleX = (ink.left + ink.right) / 2.0, middleY = (ink.top + ink.bottom) / 2.0;
        switch (c.horizontal) {
        case Start: EXPECT_LE(ink.left - c.left, 4); break;
        case Centre: EXPECT_NEAR(middleX, c.left + c.width / 2.0, 3); break;
        case End: EXPECT_LE(c.left + c.width - ink.right, 4); break;
        }
        switch (c.vertical) {
        case Start: EXPECT_LE(ink.top - c.top, 8); break;
        case Centre: EXPECT_NEAR(middleY, c.top + boxHeight / 2.0, 4); break;
        case End: EXPECT_LE(c.top + boxHeight - ink.bottom, 8); break;
        }
    }
}

// A long caption at any size the overlay page offers stays on the picture:
// inside the margins for the top and bottom alignments, inside the picture
// for the middle ones, never cut at an edge; a size the picture has room for
// is drawn as asked.
TEST_F(ImagingCaptionTest, ALongCaptionStaysOnThePictureAtEveryFontSize) {
    const QString texts[] = {
        QStringLiteral("The harbour lights at dusk over the old town, seen from the hills above the bay where the "
                       "fishing boats come in before the night falls"),
        QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch"), // one word wider than the picture
    };
    // For top and bottom alignments the rows run from the top margin, 60, to 540 - 160 = 380. The
    // middle alignment may use the full height.
    const struct {
        TextAlignment alignment;
        int top, bottom; // the rows the text may take
    } cases[] = {
        {TextAlignment::BottomRight, 60, 380},
        {TextAlignment::TopLeft, 60, 380},
        {TextAlignment::MiddleCenter, 0, 540},
    };
    for (const auto& c : cases) {
        for (const QString& text : texts) {
            for (const float size : {8.0f, 40.0f, 97.0f, 120.0f}) {
                SCOPED_TRACE(testing::Message()
                             << int(c.alignment) << " at " << size << ": " << text.left(12).toStdString());
                PictureTextOverlayOptions caption(text);
                caption.FontFamily = QStringLiteral("DejaVu Sans");
                caption.FontSize = size;
                caption.HasShadowEffect = false;
                caption.TextAlignment = c.alignment;
                // The finished picture shows only pixels, so the font size that was settled on is
                // read from a separate layout of the same caption at the same picture size.
                const CaptionLayout layout(caption, 960, 540);
                ASSERT_TRUE(layout.Placement());
                EXPECT_LE(layout.Placement()->FontSize, size);
                // The exact size is required only for the small caption that can wrap at spaces.
                // In the other cases the layout may shrink the font, and the check above only
                // forbids enlarging it.
                if (size <= 8 && text.contains(u' ')) {
                    EXPECT_EQ(layout.Placement()->FontSize, size);
                }
                const Ink ink = InkOf(Captioned(QStringLiteral("black.png"), caption));
                ASSERT_FALSE(ink.Empty());
                // Two rows of tolerance are allowed around the range, but the outermost rows and
                // columns must stay free of ink, since text touching them might have been cut. For
                // the middle alignment the limits become rows 1 and 538; for the others they are
                // 58 and 382.
                EXPECT_GE(ink.top, std::max(1, c.top - 2));
                EXPECT_LE(ink.bottom, std::min(538, c.bottom + 2));
                EXPECT_GT(ink.left, 0);
                EXPECT_LT(ink.right, 959);
            }
        }
    }
}

// The shadow lies blurred around the text, inside the text's box and its
// margin; the rest of the picture is untouched.
TEST_F(ImagingCaptionTest, TheShadowDarkensOnlyAroundTheText) {
    PictureTextOverlayOptions caption(QStringLiteral("HELLO WORLD"));
    caption.FontFamily = QStringLiteral("DejaVu Sans");
    caption.FontSize = 20;
    caption.ShadowAmount = 3;
    // The copy differs from the original caption only in the shadow flag, so any difference
    // between the two pictures around the text comes from the shadow.
    const vips::VImage plain = [&] {
        PictureTextOverlayOptions noShadow = caption;
        noShadow.HasShadowEffect = false;
        return Captioned(QStringLiteral("grey.png"), noShadow);
    }();
    const vips::VImage shadowed = Captioned(QStringLiteral("grey.png"), caption);

    // The ground is itself at 128, the default threshold, so a higher one is needed to pick out
    // the text alone.
    const Ink ink = InkOf(shadowed, 200);
    ASSERT_FALSE(ink.Empty());
    // Darker pixels hug the text on every side; without the shadow only the
    // JPEG's ringing darkens them a little.
    const int h = ink.bottom - ink.top + 1, w = ink.right - ink.left + 1;
    // Four strips, 5 pixels thick, directly left of, right of, above and below the ink. On a
    // ground of 128 each must hold a pixel below 100 with the shadow, and none at 108 or less
    // without it.
    const std::vector<std::array<int, 4>> around = {{ink.left - 5, ink.top, 5, h},
                                                    {ink.right + 1, ink.top, 5, h},
                                                    {ink.left, ink.top - 5, w, 5},
                                                    {ink.left, ink.bottom + 1, w, 5}};
    for (const auto& [x, y, aw, ah] : around) {
        EXPECT_LT(shadowed.extract_band(1).extract_area(x, y, aw, ah).min(), 100.0) << x << "," << y;
        EXPECT_GT(plain.extract_band(1).extract_area(x, y, aw, ah).min(), 108.0) << x << "," << y;
    }
    const vips::VImage luma = shadowed.extract_band(1);
    // Beyond three standard deviations of the ink the picture is as it was.
    const int reach = 3 * 3 + 3;
    const int x0 = ink.left - reach, y0 = ink.top - reach, x1 = ink.right + reach, y1 = ink.bottom + reach;
    // The full-width strips above and below, and the side strips limited to the rows between them,
    // cover the picture outside the ink widened by 12 pixels. The text must lie further than that
    // from every edge, because extract_area fails on an empty or negative size.
    const std::vector<std::array<int, 4>> outside = {
        {0, 0, 960, y0}, {0, y1, 960, 540 - y1}, {0, y0, x0, y1 - y0}, {x1, y0, 960 - x1, y1 - y0}};
    for (const auto& [ox, oy, ow, oh] : outside) {
        const vips::VImage area = luma.extract_area(ox, oy, ow, oh);
        // The ground of 128 may move by 3 levels either way, which leaves room for JPEG rounding
        // but not for a visible shadow.
        EXPECT_GE(area.min(), 125.0) << ox << "," << oy << " " << ow << "x" << oh;
        EXPECT_LE(area.max(), 131.0) << ox << "," << oy << " " << ow << "x" << oh;
    }
}

TEST_F(ImagingCaptionTest, AMissingFontStillDrawsTheCaption) {
    PictureTextOverlayOptions caption(QStringLiteral("HELLO WORLD"));
    caption.FontFamily = QStringLiteral("No Such Font Family");
    caption.HasShadowEffect = false;
    caption.TextAlignment = TextAlignment::TopLeft;
    const Ink ink = InkOf(Captioned(QStringLiteral("black.png"), caption));
    ASSERT_FALSE(ink.Empty());
    // The left bound holds whatever family is substituted: a top left caption starts at the margin
    // of 90, and 4 pixels allow for the first glyph's side bearing.
    EXPECT_GE(ink.left, 90);
    EXPECT_LE(ink.left, 94);
}

// With nothing to draw, or when drawing fails, the encoded picture comes back
// byte for byte; a drawn caption makes it a JPEG.
TEST_F(ImagingCaptionTest, NothingToDrawLeavesThePictureUntouched) {
    const QByteArray png = ReadBytes(PathOf(QStringLiteral("black.png")));
    // An unchanged picture can mean two things, so the flags are separate: having nothing to draw
    // is silent, while a failure returns the same bytes and adds one report.
    struct Case {
        const char* what;
        QByteArray picture;
        std::optional<PictureTextOverlayOptions> options;
        QSizeF size;
        bool changed;
        bool reported;
    };
    PictureTextOverlayOptions blank(QStringLiteral(" \t\n "));
    PictureTextOverlayOptions none(QStringLiteral("Hello"));
    none.TextAlignment = TextAlignment::None;
    const PictureTextOverlayOptions hello(QStringLiteral("Hello"));
    const Case cases[] = {
        {"no record", png, std::nullopt, QSizeF(960, 540), false, false},
        {"only white space", png, blank, QSizeF(960, 540), false, false},
        {"alignment None", png, none, QSizeF(960, 540), false, false},
        {"empty size", png, hello, ImagingHelper::EmptySize(), false, true},
        {"not a picture", QByteArray("garbage bytes"), hello, QSizeF(960, 540), false, true},
        {"a caption drawn", png, hello, QSizeF(960, 540), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports pile up across the cases, so each case counts only what was added since this
        // point.
        const auto before = Reports().size();
        const QByteArray out = Platform::WaitFor(ImagingHelper::DrawTextAsync(c.picture, c.size, c.options));
        if (c.changed) {
            EXPECT_TRUE(out.startsWith("\xFF\xD8\xFF")) << "JPEG";
        } else {
            EXPECT_EQ(out, c.picture);
        }
        const auto reports = Reports();
        ASSERT_EQ(reports.size() - before, c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports.back(), "Exception_IHP004");
        }
    }
    // The report of the empty size names it and has no drawing point.
    const auto sent = SentReports();
    ASSERT_FALSE(sent.empty());
    // The first report belongs to the empty size because that row is the first in the table that
    // reports; a failing row placed before it would change what front() returns.
    EXPECT_EQ(sent.front().at("PictureSize.IsEmpty"), "True");
    EXPECT_EQ(sent.front().at("PictureSize.Width"), "-Infinity");
    // No point was computed: its property is empty, which a report leaves out.
    EXPECT_TRUE(!sent.front().count("PointToDraw.X") || sent.front().at("PointToDraw.X").empty());
}

TEST_F(ImagingCaptionTest, PaddingCentresThePictureOnTheFillColour) {
    const QString source = PathOf(QStringLiteral("small.png"));
    Write(Solid(100, 50, {255, 255, 255}), source, Format::Png);
    // The 100 x 50 picture lands at (200 - 100) / 2 = 50 and (100 - 50) / 2 = 25, so it covers
    // columns 50 to 149 and rows 25 to 74. The averages below keep 4 pixels away from that border
    // on both sides, where JPEG mixes the two colours.
    const QByteArray padded = Platform::WaitFor(
        ImagingHelper::ExtendImageSizeAsync(ReadBytes(source), {0, 0, 100, 50}, QSizeF(200, 100), QColor(0, 0, 200)));
    // The extension names no picture format, so the JPEG check rests on the content.
    const QString path = PathOf(QStringLiteral("padded.bin"));
    WriteBytes(path, padded);
    EXPECT_EQ(FormatOf(path), "JPEG");
    const vips::VImage out = Read(path);
    ASSERT_EQ(out.width(), 200);
    ASSERT_EQ(out.height(), 100);
    EXPECT_TRUE(Near(Average(out, 54, 29, 92, 42), {255, 255, 255}, 3));
    for (const auto& [x, y, w, h] :
         std::vector<std::array<int, 4>>{{0, 0, 46, 100}, {154, 0, 46, 100}, {0, 0, 200, 21}, {0, 79, 200, 21}})
        EXPECT_TRUE(Near(Average(out, x, y, w, h), {0, 0, 200}, 4)) << x << "," << y;

    const auto before = Reports().size();
    const QByteArray garbage("not a picture");
    // Input that cannot be decoded comes back as it was, with one report added, just as a failed
    // drawing does.
    EXPECT_EQ(Platform::WaitFor(
                  ImagingHelper::ExtendImageSizeAsync(garbage, {0, 0, 10, 10}, QSizeF(20, 20), QColor(0, 0, 0))),
              garbage);
    ASSERT_EQ(Reports().size(), before + 1);
    EXPECT_EQ(Reports().back(), "Exception_IHP003");
}

// The caption's layer is blended into the picture as libvips' own composite
// lays it over (within one level), wherever it lies: inside, across each
// edge, larger than the picture or off it, on a picture read front to back.
TEST_F(ImagingCaptionTest, TheLayerBlendsAsLibvipsCompositeDoesWhereverItLies) {
    using vips::VImage;
    const QString source = PathOf(QStringLiteral("photo.jpg"));
    // The noise has a mean of 128 by default; subtracting it leaves grain around zero, so the
    // gradient keeps its overall brightness.
    const VImage grain = VImage::gaussnoise(300, 200, VImage::option()->set("sigma", 20.0)) - 128;
    Write((Gradient(300, 200) + grain)
              .cast(VIPS_FORMAT_UCHAR)
              .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
          source, Format::Jpeg);
    // Opens the file anew at each call, because an image with sequential access can be read only
    // once from top to bottom. The expected and the tested picture therefore each need their own.
    const auto picture = [&] {
        return VImage::new_from_file(QFile::encodeName(source).constData(),
                                     VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    };
    // Colours and every alpha from clear to opaque.
    const int lw = 120, lh = 50;
    QByteArray rgba(lw * lh * 4, Qt::Uninitialized);
    // Alpha depends on the column alone: 0 at column 0, 60 * 255 / 119 = 128 at column 60 and 255
    // at column 119. The colours use different steps per channel, so swapped channels or a shifted
    // row would show up. Rows are packed without padding, 4 * lw bytes each.
    for (int i = 0; i < lw * lh; ++i) {
        rgba[4 * i] = char(i * 7 % 256);
        rgba[4 * i + 1] = char(i * 13 % 256);
        rgba[4 * i + 2] = char(255 - i % 256);
        rgba[4 * i + 3] = char(i % lw * 255 / (lw - 1));
    }
    const VImage layer =
        Imaging::Helpers::FromPackedMemory(rgba.constData(), size_t(rgba.size()), lw, lh, 4, VIPS_INTERPRETATION_sRGB);

    const struct {
        const char* where;
        int x, y;
    } cases[] = {{"inside", 40, 30},
                 {"over the top left corner", -30, -20},
                 {"over the bottom right corner", 230, 170},
                 {"across the left edge", -50, 60},
                 {"at the bottom right corner", 180, 150},
                 {"off the picture", 400, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        VImage expected = picture();
        // Clips the layer to the picture. At (-30, -20) the overlap is columns 0 to 89 and rows 0
        // to 29, taken from the layer at (30, 20). At (400, 300) the right bound of 300 lies below
        // the left one of 400, so nothing is blended and the photo itself is expected.
        const int cx0 = std::max(c.x, 0), cy0 = std::max(c.y, 0);
        const int cx1 = std::min(c.x + lw, 300), cy1 = std::min(c.y + lh, 200);
        if (cx1 > cx0 && cy1 > cy0) {
            // Compositing adds an alpha band, so only the first three are kept and the region
            // matches the photo it is inserted into.
            const VImage region =
                expected.extract_area(cx0, cy0, cx1 - cx0, cy1 - cy0)
                    .composite2(layer.extract_area(cx0 - c.x, cy0 - c.y, cx1 - cx0, cy1 - cy0), VIPS_BLEND_MODE_OVER)
                    .extract_band(0, VImage::option()->set("n", 3))
                    .cast(VIPS_FORMAT_UCHAR);
            expected = expected.insert(region, cx0, cy0);
        }
        // Receives the full layer and the unclipped position, so handling the parts that fall
        // outside is left to LayOver.
        const VImage laid = Imaging::Helpers::Internal::LayOver(picture(), rgba, c.x, c.y, lw, lh);
        ASSERT_EQ(laid.width(), 300);
        ASSERT_EQ(laid.height(), 200);
        ASSERT_EQ(laid.bands(), 3);
        const VImage difference = (laid.cast(VIPS_FORMAT_INT) - expected.copy_memory().cast(VIPS_FORMAT_INT)).abs();
        EXPECT_LE(difference.max(), 1.0);
    }
}
