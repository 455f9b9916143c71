/*
 * Checks the format tables of the Bing and Spotlight providers and the three lookups that work on
 * them. GetOptimalSize picks a size for a display, GetFormat finds the entry of a known size and
 * GetPreviousFormat steps down to a smaller one. The first two can fall back to the last entry, so
 * the order of the rows matters as much as their sizes. The step down also varies with a stored
 * quality level, so its tests run on a fixture with application data.
 */
#include <QSizeF>
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/PictureProviderBase.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureFormat;
using Imaging::Providers::BingPictureProvider;
using Imaging::Providers::FormatAliasTable;
using Imaging::Providers::FormatTable;
using Imaging::Providers::PictureProviderBase;
using Imaging::Providers::WinSpotlightPictureProvider;

namespace {

QSizeF BingOptimal(QSizeF display) {
    return PictureProviderBase::GetOptimalSize(BingPictureProvider::Formats(), BingPictureProvider::FormatAliases(),
                                               display);
}

// The casts matter: std::to_string of a double would give "1920.000000", which matches no key.
std::string Text(QSizeF s) { return std::to_string(int(s.width())) + "x" + std::to_string(int(s.height())); }

} // namespace

TEST(PictureFormatTablesTest, KeysSizesAndOrder) {
    const auto& bing = BingPictureProvider::Formats();
    ASSERT_EQ(bing.size(), 27u);
    for (const auto& f : bing) {
        if (f.Key() == QLatin1String("UHD")) continue;
        EXPECT_EQ(f.Key().toStdString(), Text(f.Size())) << "key and size disagree";
    }
    EXPECT_EQ(bing.front().Key(), QLatin1String("176x220"));
    EXPECT_EQ(bing[20].Key(), QLatin1String("1080x1920"));
    // A row added after UHD would become the new fallback of GetFormat and GetOptimalSize.
    EXPECT_EQ(bing.back(), PictureFormat("UHD", 3840, 2160));

    const auto& spotlight = WinSpotlightPictureProvider::Formats();
    ASSERT_EQ(spotlight.size(), 18u);
    for (const auto& f : spotlight) EXPECT_EQ(f.Key().toStdString(), Text(f.Size()));
    EXPECT_EQ(spotlight.front().Key(), QLatin1String("135x240"));
    EXPECT_EQ(spotlight.back(), PictureFormat("1920x1080", 1920, 1080));

    for (const auto* aliases : {&BingPictureProvider::FormatAliases(), &WinSpotlightPictureProvider::FormatAliases()}) {
        ASSERT_EQ(aliases->size(), 1u);
        // Without the alias a 1440x2560 display, taller than every entry, would get the last
        // entry, a landscape size.
        EXPECT_EQ(aliases->front().first.Size(), QSizeF(1440, 2560));
        EXPECT_EQ(aliases->front().second, PictureFormat("1080x1920", 1080, 1920));
    }
}

TEST(OptimalSizeTest, DisplaySizesOfBothSources) {
    struct Case {
        QSizeF display;
        QSizeF bing;
        QSizeF spotlight;
        const char* why;
    };
    // An exact size or an alias decides at once; otherwise the smallest entry covering the display
    // in both directions is taken, judged by height for landscape and square displays and by width
    // for portrait. 1300x700 is too wide for 1280x720, so Bing gives 1366x768, while Spotlight
    // goes on to 1920x1080. If nothing covers the display, the last entry is used, even when its
    // orientation differs.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, {1920, 1080}, "exact in both"},
        {{1440, 2560}, {1080, 1920}, {1080, 1920}, "alias"},
        {{2560, 1440}, {3840, 2160}, {1920, 1080}, "only UHD fits / nothing fits"},
        {{1536, 864}, {1920, 1080}, {1920, 1080}, "between rows"},
        {{1600, 900}, {1920, 1080}, {1920, 1080}, "between rows"},
        {{1280, 800}, {1920, 1080}, {1920, 1080}, "between rows"},
        {{1300, 700}, {1366, 768}, {1920, 1080}, "between rows, smallest height"},
        {{1024, 600}, {1280, 720}, {1280, 720}, "smallest height first"},
        {{768, 1024}, {768, 1024}, {1080, 1920}, "portrait: exact / smallest width"},
        {{700, 1200}, {720, 1280}, {720, 1280}, "portrait between rows"},
        {{800, 1300}, {1080, 1920}, {1080, 1920}, "portrait: width before height"},
        {{1080, 2340}, {3840, 2160}, {1920, 1080}, "taller than every entry: last entry"},
        {{2160, 3840}, {3840, 2160}, {1920, 1080}, "taller than every entry: last entry"},
        {{1080, 1080}, {1920, 1080}, {1920, 1080}, "square counts as landscape"},
        {{300, 300}, {320, 320}, {640, 360}, "small square"},
        {{0, 0}, {220, 176}, {240, 135}, "everything fits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BingOptimal(c.display), c.bing) << Text(c.display) << ": " << c.why;
        EXPECT_EQ(WinSpotlightPictureProvider::GetOptimalSize(c.display), c.spotlight)
            << Text(c.display) << ": " << c.why;
    }
}

TEST(OptimalSizeTest, BrokenTables) {
    // Two entries of the wanted size leave no single answer, and an empty table has not even a
    // last entry; both throw.
    const FormatTable twice{{"a", 100, 100}, {"b", 100, 100}};
    EXPECT_THROW(PictureProviderBase::GetOptimalSize(twice, {}, QSizeF(100, 100)), Platform::InvalidOperationException);
    EXPECT_THROW(PictureProviderBase::GetOptimalSize({}, {}, QSizeF(100, 100)), Platform::InvalidOperationException);

    // An alias to a format without a usable size is passed over.
    const FormatTable table{{"100x40", 100, 40}, {"200x100", 200, 100}};
    // 150x50 matches the alias, but its target is 0x0, so the search goes on in the table: 100x40
    // is too small and 200x100 covers it.
    const FormatAliasTable aliases{{PictureFormat("150x50", 150, 50), PictureFormat("none", 0, 0)}};
    EXPECT_EQ(PictureProviderBase::GetOptimalSize(table, aliases, QSizeF(150, 50)), QSizeF(200, 100));
}

TEST(GetFormatTest, ExactElseLastEntry) {
    const auto& bing = BingPictureProvider::Formats();
    struct Case {
        QSizeF size;
        const char* key;
    };
    // No alias and no nearest fit here: 1440x2560 gives UHD, where GetOptimalSize gives 1080x1920.
    const Case cases[] = {
        {{1366, 768}, "1366x768"}, {{1080, 1920}, "1080x1920"}, {{3840, 2160}, "UHD"},
        {{1000, 1000}, "UHD"},     {{1440, 2560}, "UHD"},       {{0, 0}, "UHD"},
    };
    for (const auto& c : cases) {
        const auto format = PictureProviderBase::GetFormat(bing, c.size);
        ASSERT_TRUE(format.has_value()) << Text(c.size);
        EXPECT_EQ(format->Key(), QLatin1String(c.key)) << Text(c.size);
    }
    EXPECT_EQ(PictureProviderBase::GetFormat(WinSpotlightPictureProvider::Formats(), QSizeF(2560, 1440))->Key(),
              QLatin1String("1920x1080"));
    // An empty table gives no value here, whereas GetOptimalSize throws.
    EXPECT_FALSE(PictureProviderBase::GetFormat({}, QSizeF(1920, 1080)).has_value());
}

namespace {

class PreviousFormatTest : public Brightmere::Test::AppDataHomeTest {
protected:
    static QString Previous(const FormatTable& table, QSizeF size, Data::Pictures::PictureType type) {
        const auto format = PictureProviderBase::GetPreviousFormat(table, size, type);
        return format ? format->Key() : QStringLiteral("none");
    }
};

} // namespace

TEST_F(PreviousFormatTest, FallBackWithinTheOrientation) {
    using Data::Pictures::PictureType;
    const auto& bing = BingPictureProvider::Formats();
    const auto& spotlight = WinSpotlightPictureProvider::Formats();
    struct Case {
        const FormatTable* table;
        QSizeF size;
        PictureType type;
        const char* level; // the archive's picture quality level
        const char* expected;
    };
    // Landscape, portrait and square entries step down separately: 1920x1080 goes to 1366x768,
    // 1080x1920 to 768x1366 and 320x320 to 240x240. The smallest of an orientation gives none, and
    // so does 2560x1440, which is not in the table. From UHD, 1920x1200 is skipped when the type
    // is Bing and the level is best_nowatermark in any letter case; the Spotlight type with that
    // level still gets it.
    const Case cases[] = {
        {&bing, {3840, 2160}, PictureType::Bing, "auto", "1920x1200"},
        {&bing, {3840, 2160}, PictureType::Bing, "best_nowatermark", "1920x1080"},
        {&bing, {3840, 2160}, PictureType::Bing, "BEST_NoWatermark", "1920x1080"},
        {&bing, {3840, 2160}, PictureType::Bing, "best", "1920x1200"},
        {&bing, {3840, 2160}, PictureType::WindowsSpotlight, "best_nowatermark", "1920x1200"},
        {&bing, {1920, 1200}, PictureType::Bing, "auto", "1920x1080"},
        {&bing, {1920, 1080}, PictureType::Bing, "auto", "1366x768"},
        {&bing, {1080, 1920}, PictureType::Bing, "auto", "768x1366"},
        {&bing, {320, 320}, PictureType::Bing, "auto", "240x240"},
        {&bing, {176, 220}, PictureType::Bing, "auto", "none"},
        {&bing, {220, 176}, PictureType::Bing, "auto", "none"},
        {&bing, {240, 240}, PictureType::Bing, "auto", "none"},
        {&bing, {2560, 1440}, PictureType::Bing, "auto", "none"},
        {&spotlight, {1920, 1080}, PictureType::WindowsSpotlight, "auto", "1280x720"},
        {&spotlight, {1080, 1920}, PictureType::WindowsSpotlight, "auto", "720x1280"},
        {&spotlight, {135, 240}, PictureType::WindowsSpotlight, "auto", "none"},
    };
    for (const auto& c : cases) {
        // The level is stored and outlasts a row, so each row sets its own; a leftover
        // best_nowatermark would turn an expected 1920x1200 into 1920x1080.
        Data::Settings::BingSettingsContainer()->SetPictureQualityLevelKey(QLatin1String(c.level));
        EXPECT_EQ(Previous(*c.table, c.size, c.type), QLatin1String(c.expected))
            << Text(c.size) << " " << int(c.type) << " " << c.level;
    }
    EXPECT_EQ(Previous({}, QSizeF(1, 1), PictureType::Bing), QLatin1String("none"));
    // A sole entry has nothing before it, and unlike GetFormat this lookup does not fall back to
    // the last entry.
    EXPECT_EQ(Previous({{"1x1", 1, 1}}, QSizeF(1, 1), PictureType::Bing), QLatin1String("none"));
}
