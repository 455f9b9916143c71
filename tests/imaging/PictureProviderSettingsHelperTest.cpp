/*
 * Checks the helper that answers questions about the two online sources, Bing and Windows
 * Spotlight, from their stored settings: the download format, tile and auto-save choices, the
 * current picture and whether to alert for it, and the automatic market. Tests write through the
 * settings containers and read back through the helper. The fixture supplies a temporary home and
 * the function that turns a stored record into a test picture. Target file names are checked on
 * the picture class itself, and the market test starts a child process for each locale, which
 * prints its answer for the parent to read.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

#include "TestPictureKind.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/LocaleChild.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::TestPictureKind;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::BingRegionalSource;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureType;
using Imaging::Helpers::PictureProviderSettingsHelper;
using Imaging::Pictures::PictureBase;

namespace {

// Real settings containers over a store in a temporary home, and the record
// factory the imaging start-up installs, here for the tests' picture kind.
class SettingsHelperTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // Gives null for a missing record or one of another type, so a caller gets a picture of
        // the requested kind or none.
        Data::Pictures::PictureLoader::LoadTypedPictureAction =
            [](const std::optional<Platform::CompositeValue>& data,
               PictureType type) -> std::shared_ptr<Data::Pictures::IPicture> {
            // The test for a record comes first, since reading the type from an empty optional
            // would be undefined.
            if (!data || PictureBase::StoredPictureType(*data) != type) return nullptr;
            return std::make_shared<TestPictureKind>(data);
        };
    }
    void TearDown() override {
        Data::Pictures::PictureLoader::LoadTypedPictureAction = nullptr;
        AppDataHomeTest::TearDown();
    }

    // Fills in a size and a one-day period starting now, so tests set only what they compare: the
    // type and the file name.
    static std::shared_ptr<TestPictureKind> Picture(PictureType type, const QString& fileName) {
        auto p = std::make_shared<TestPictureKind>(type);
        p->fileName = fileName;
        p->SetOptimalPictureSize(QSizeF(1920, 1080));
        p->StartField() = QDateTime::currentDateTime();
        // Read back from the start field, so the start has to be set first.
        p->EndField() = p->StartField().addDays(1);
        return p;
    }
    // Any type other than Bing gives the Spotlight container, so pass one of the two online types.
    static Data::Containers::IOnlineSourceSettingsContainer* Source(PictureType type) {
        if (type == PictureType::Bing) return Settings::BingSettingsContainer();
        return Settings::WinSpotlightSettingsContainer();
    }
};

// Expects an out-of-range error that names pictureType. FAIL returns from this helper alone, so
// the calling test goes on with its next check.
void ExpectPictureTypeRefused(const std::function<void()>& call, const char* what) {
    for (int type : {2, 3, -1}) {
        try {
            call();
            FAIL() << what << " accepted type " << type;
        } catch (const Platform::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), QLatin1String("pictureType")) << what;
        }
    }
}

} // namespace

TEST_F(SettingsHelperTest, FormatOfAQualityKey) {
    struct Case {
        const char* key;
        QSizeF display;
        const char* formatKey;
        QSizeF size;
    };
    // With auto the key stays auto and the display picks the size: 2560 x 1440 gives 3840 x 2160,
    // while the portrait 1440 x 2560 gives 1080 x 1920. With the two best keys the shape decides:
    // a landscape display gets UHD even at 1366 x 768, a portrait one 1080x1920 and a square one
    // 320x320. A key that is itself a size, or UHD, ignores the display.
    const Case cases[] = {
        {"auto", {1920, 1080}, "auto", {1920, 1080}},
        {"auto", {2560, 1440}, "auto", {3840, 2160}},
        {"auto", {1440, 2560}, "auto", {1080, 1920}},
        {"best", {1920, 1080}, "UHD", {3840, 2160}},
        {"best", {1366, 768}, "UHD", {3840, 2160}},
        {"best", {1080, 1920}, "1080x1920", {1080, 1920}},
        {"best", {768, 1024}, "1080x1920", {1080, 1920}},
        {"best", {500, 500}, "320x320", {320, 320}},
        {"best_nowatermark", {1920, 1200}, "UHD", {3840, 2160}},
        {"best_nowatermark", {720, 1280}, "1080x1920", {1080, 1920}},
        {"best_nowatermark", {320, 320}, "320x320", {320, 320}},
        {"1366x768", {1080, 1920}, "1366x768", {1366, 768}},
        {"1920x1200", {800, 600}, "1920x1200", {1920, 1200}},
        {"UHD", {320, 320}, "UHD", {3840, 2160}},
    };
    for (const auto& c : cases) {
        const auto format = PictureProviderSettingsHelper::GetBingFormatFromKey(QLatin1String(c.key), c.display);
        EXPECT_EQ(format.Key(), QLatin1String(c.formatKey)) << c.key;
        EXPECT_EQ(format.Size(), c.size) << c.key;
    }
    // Keys are matched by exact case: best is accepted above, Best is refused. Empty and null
    // texts have no default and throw as well.
    for (const QString& key : {QStringLiteral("1234x567"), QStringLiteral("Best"), QStringLiteral(""), QString()})
        EXPECT_THROW(PictureProviderSettingsHelper::GetBingFormatFromKey(key, QSizeF(1920, 1080)),
                     Platform::InvalidOperationException)
            << key.toStdString();
}

TEST_F(SettingsHelperTest, FormatOfAQualityKeyForTheStoredDisplay) {
    // Has to run before a display size is stored, because it checks the fallback.
    EXPECT_EQ(PictureProviderSettingsHelper::GetBingFormatFromKey(QStringLiteral("auto")).Size(), QSizeF(1920, 1080))
        << "no display stored: 1920 x 1080";
    // The portrait size makes the answer differ from the 1920 x 1080 fallback, so it must have
    // come from the settings.
    Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1080, 1920));
    EXPECT_EQ(PictureProviderSettingsHelper::GetBingFormatFromKey(QStringLiteral("best")).Key(),
              QLatin1String("1080x1920"));
    EXPECT_EQ(PictureProviderSettingsHelper::GetBingFormatFromKey(QStringLiteral("auto")).Size(), QSizeF(1080, 1920));
}

TEST_F(SettingsHelperTest, TileAndAutoSaveSettingsOfEachSource) {
    EXPECT_FALSE(PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType::Bing));
    EXPECT_FALSE(PictureProviderSettingsHelper::IsAutoSaveImage(PictureType::WindowsSpotlight));
    // Each source answers from its own settings.
    const std::pair<bool, bool> rows[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& [bing, spotlight] : rows) {
        Settings::BingSettingsContainer()->SetIsAppTileUseDailyImage(bing);
        Settings::WinSpotlightSettingsContainer()->SetIsAppTileUseDailyImage(spotlight);
        // Auto-save gets the opposite of the tile setting: in the first row Bing has tile on and
        // auto-save off, so mixing up the two settings shows as well.
        Settings::BingSettingsContainer()->SetIsAutoSaveImage(!bing);
        Settings::WinSpotlightSettingsContainer()->SetIsAutoSaveImage(!spotlight);
        EXPECT_EQ(PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType::Bing), bing);
        EXPECT_EQ(PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType::WindowsSpotlight), spotlight);
        EXPECT_EQ(PictureProviderSettingsHelper::IsAutoSaveImage(PictureType::Bing), !bing);
        EXPECT_EQ(PictureProviderSettingsHelper::IsAutoSaveImage(PictureType::WindowsSpotlight), !spotlight);
    }
    EXPECT_EQ(PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::Bing), QLatin1String("m_bing"));
    EXPECT_EQ(PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::WindowsSpotlight),
              QLatin1String("m_winspotlight"));

    // Local and numbers outside the online types have no source settings, so the helper has to
    // refuse them instead of falling back on one of the sources.
    ExpectPictureTypeRefused([] { PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType(2)); }, "tile");
    ExpectPictureTypeRefused([] { PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::Local); },
                             "secondary tile");
    ExpectPictureTypeRefused([] { PictureProviderSettingsHelper::IsAutoSaveImage(PictureType(3)); }, "auto-save");
    ExpectPictureTypeRefused([] { PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryPath(PictureType(-1)); },
                             "auto-save folder");
    ExpectPictureTypeRefused([] { PictureProviderSettingsHelper::CurrentImage(PictureType::Local); }, "current");
}

TEST_F(SettingsHelperTest, AutoSaveFolderOfEachSource) {
    const QString bingFolder = Home().MakeDir(QStringLiteral("home/Pictures/Daily"));
    const QString spotFolder = Home().MakeDir(QStringLiteral("home/Pictures/Spotlight"));
    // An entry is a pair of a text and the folder's path; the helper's results are compared by
    // path.
    Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-daily"), bingFolder});
    Settings::WinSpotlightSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-spot"), spotFolder});

    const auto bingEntry = PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryPath(PictureType::Bing);
    EXPECT_EQ(bingEntry.second, std::optional<QString>(bingFolder));
    const auto spotEntry = PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryPath(PictureType::WindowsSpotlight);
    EXPECT_EQ(spotEntry.second, std::optional<QString>(spotFolder));

    const auto folder = Platform::WaitFor(
        PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryAsync(PictureType::WindowsSpotlight));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Path(), spotFolder);

    // The wrong type travels with the task, as the task's failure.
    auto task = PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryAsync(PictureType::Local);
    // The task is made outside the macro, so a throw from the call itself would fail the test; the
    // error must appear on waiting.
    EXPECT_THROW(Platform::WaitFor(std::move(task)), Platform::ArgumentOutOfRangeException);
}

TEST_F(SettingsHelperTest, AlertOnlyForTheCurrentPicture) {
    for (PictureType type : {PictureType::Bing, PictureType::WindowsSpotlight}) {
        auto* source = Source(type);
        const auto current = Picture(type, QStringLiteral("Current_1920x1080.jpg"));
        const auto older = Picture(type, QStringLiteral("Older_1920x1080.jpg"));
        const auto nameless = Picture(type, QString());

        source->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
        EXPECT_FALSE(PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(current))
            << "no current picture stored yet";
        EXPECT_TRUE(PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(nameless))
            << "two missing names count as equal";

        source->SetCurrentImage(current);
        struct Case {
            std::shared_ptr<TestPictureKind> picture;
            bool alertOn;
            bool expected;
        };
        // An alert needs both the setting and the name of the stored picture. The nameless
        // picture, which matched while nothing was stored, no longer does now that the current one
        // has a name.
        const Case cases[] = {
            {current, true, true},
            {current, false, false},
            {older, true, false},
            {nameless, true, false},
        };
        for (const auto& c : cases) {
            source->SetIsThrowAlertWhenNewImageAvailableEnabled(c.alertOn);
            EXPECT_EQ(PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(c.picture), c.expected)
                << int(type) << " " << c.picture->fileName.toStdString() << " alert " << c.alertOn;
        }
        // A picture of the other source with the same name is not this source's.
        source->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
        const PictureType other = type == PictureType::Bing ? PictureType::WindowsSpotlight : PictureType::Bing;
        Source(other)->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
        // In the second pass the other source is Bing, which still holds Current_1920x1080.jpg
        // from the first; without clearing it the same name would match and the answer would be
        // true.
        Source(other)->SetCurrentImage(nullptr);
        EXPECT_FALSE(
            PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(Picture(other, current->fileName)));
    }

    EXPECT_THROW(PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(nullptr),
                 Platform::ArgumentNullException);
    try {
        PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(Picture(PictureType::Local, "a.jpg"));
        FAIL() << "a local picture was accepted";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        // The error names picture here, not pictureType, because the type comes from the picture
        // passed in.
        EXPECT_EQ(e.ParamName(), QLatin1String("picture"));
        EXPECT_EQ(e.Message(), QLatin1String("Unknow picture type Local!"));
    }
}

TEST_F(SettingsHelperTest, CurrentImageOfEachSource) {
    EXPECT_EQ(PictureProviderSettingsHelper::CurrentImage(PictureType::Bing), nullptr);
    Settings::BingSettingsContainer()->SetCurrentImage(Picture(PictureType::Bing, QStringLiteral("Harbour_UHD.jpg")));
    const auto current = PictureProviderSettingsHelper::CurrentImage(PictureType::Bing);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->FileName(), QLatin1String("Harbour_UHD.jpg"));
    EXPECT_EQ(PictureProviderSettingsHelper::CurrentImage(PictureType::WindowsSpotlight), nullptr)
        << "each source has its own current picture";
}

TEST_F(SettingsHelperTest, TargetFileNamesFollowTheTargetSettings) {
    struct Target {
        PersonalizationTarget target;
        Data::Containers::ITargetSettingsContainer* settings;
        const char* marker;
    };
    const Target targets[] = {
        {PersonalizationTarget::Background, Settings::BackgroundSettingsContainer(), ".b"},
        {PersonalizationTarget::Lockscreen, Settings::LockscreenSettingsContainer(), ".l"},
    };
    const QString source = QStringLiteral("Harbour_UHD.jpg");
    for (const auto& t : targets) {
        // The name gets the number of the fit option before its extension, 0 for Fill. In the
        // second pass this also shows that changing the Background settings left those of
        // Lockscreen alone.
        EXPECT_EQ(TestPictureKind::TargetFileName(t.target, source), QLatin1String("Harbour_UHD.0.jpg"))
            << "Fill and no overlay by default";
        t.settings->SetPictureFitOption(PictureFitOption::Center);
        EXPECT_EQ(TestPictureKind::TargetFileName(t.target, source), QLatin1String("Harbour_UHD.4.jpg"));
        t.settings->SetHasOverlayDescription(true);
        // The overlay adds a marker for the target: with Center on Background the result is
        // Harbour_UHD.4.b.jpg, on Lockscreen Harbour_UHD.4.l.jpg. Without an overlay both targets
        // share one name.
        EXPECT_EQ(TestPictureKind::TargetFileName(t.target, source),
                  QStringLiteral("Harbour_UHD.4%1.jpg").arg(QLatin1String(t.marker)));
        // A name with a folder in it is refused, not cut down to its last part.
        EXPECT_THROW(TestPictureKind::TargetFileName(t.target, QStringLiteral("../Harbour.jpg")),
                     Platform::ArgumentException);
    }
    EXPECT_THROW(TestPictureKind::TargetFileName(PersonalizationTarget::None, source),
                 Platform::ArgumentOutOfRangeException);
}

// Run in a child process whose locale the parent chose.
TEST(AutoMarketChild, DISABLED_Print) {
    // The prefix lets the parent find the number among the test runner's own output. DISABLED_ in
    // the name keeps this out of a normal run, where the result would depend on the machine's
    // locale.
    std::cout << "AUTO=" << int(PictureProviderSettingsHelper::GetAutoRegionalBingMarket()) << std::endl;
}

TEST(AutoMarketTest, RegionalChoiceOfTheAutomaticMarket) {
    struct Case {
        const char* lang;
        BingRegionalSource expected;
    };
    // The country decides, not the language: en_CA and fr_CA both give CA, and de_DE gives DE
    // while de_AT falls back to EN, as it_IT does.
    const Case cases[] = {
        {"en_US.UTF-8", BingRegionalSource::USA}, {"en_GB.UTF-8", BingRegionalSource::UK},
        {"en_AU.UTF-8", BingRegionalSource::AU},  {"ja_JP.UTF-8", BingRegionalSource::JP},
        {"zh_CN.UTF-8", BingRegionalSource::CN},  {"de_DE.UTF-8", BingRegionalSource::DE},
        {"fr_CA.UTF-8", BingRegionalSource::CA},  {"en_CA.UTF-8", BingRegionalSource::CA},
        {"fr_FR.UTF-8", BingRegionalSource::FR},  {"pt_BR.UTF-8", BingRegionalSource::BR},
        {"es_ES.UTF-8", BingRegionalSource::ES},  {"de_AT.UTF-8", BingRegionalSource::EN},
        {"it_IT.UTF-8", BingRegionalSource::EN},
    };
    for (const auto& c : cases) {
        // A process for each locale keeps the parent's own locale out of the result and unchanged.
        const auto child =
            Brightmere::Test::RunTestInLocale(QLatin1String(c.lang), QStringLiteral("AutoMarketChild.DISABLED_Print"));
        ASSERT_TRUE(child.finished) << c.lang;
        const auto m = QRegularExpression(QStringLiteral("AUTO=(\\d+)")).match(child.output);
        ASSERT_TRUE(m.hasMatch()) << c.lang;
        EXPECT_EQ(m.captured(1).toInt(), int(c.expected)) << c.lang;
    }
}
