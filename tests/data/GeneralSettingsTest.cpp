/*
 * Exercises GeneralSettingsContainer against the settings store: defaults, change detection,
 * telemetry, the note passed on by the background part and the privacy reset for preview
 * audiences. The tests act through the container and then look at the raw value with Local or
 * Roaming, because a getter alone cannot tell a default from a stored value. Some getters write
 * their default back, so the order of reads matters wherever a test inspects the store or the
 * changed mark. The snapshots vector of the base fixture shows which telemetry was sent.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "data/Settings/GeneralSettingsContainer.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Core::Enums::PrivacyMode;
using Data::Enums::ApplicationTheme;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;

namespace {
const QString kName = "GeneralSettings";

class GeneralSettingsTest : public Brightmere::Test::SettingsTest {
protected:
    // GoogleTest builds a new fixture object for each test and constructs its members before SetUp
    // runs, so nothing done in SetUp can be relied on while this container is constructed.
    GeneralSettingsContainer general;
};
} // namespace

TEST_F(GeneralSettingsTest, AFreshStoreGivesTheDefaultsAndStoresOnlyThoseItShould) {
    EXPECT_EQ(general.PrivacyMode(), PrivacyMode::Full);
    // The read above has written its default back, as the number of the enumerator. The display
    // size below behaves differently: its default is returned but leaves no key behind.
    EXPECT_EQ(Local(kName, "PrivacyMode"), SettingsValue(std::int32_t(2)));
    EXPECT_EQ(general.ApplicationTheme(), ApplicationTheme::Default);
    EXPECT_EQ(Local(kName, "ApplicationTheme"), SettingsValue(std::int32_t(500)));
    EXPECT_EQ(general.DisplaySize(), QSizeF(1920, 1080));
    EXPECT_FALSE(Local(kName, "DisplaySize"));
    EXPECT_TRUE(general.HasDynamicDisplayManagement());
    // The key is shorter than the property name. Changing it to match would orphan the values
    // already stored under it.
    EXPECT_FALSE(Local(kName, "HasDynamicDisplayMngmt"));
    EXPECT_EQ(general.Audience(), "");
    EXPECT_FALSE(Local(kName, "Audience"));
    EXPECT_EQ(general.DataFromBackground(), std::nullopt);
    EXPECT_TRUE(general.IsDonationMenuActivated());
    // This flag lives in the roaming container of the same name, so the local one must stay
    // without it.
    EXPECT_EQ(Roaming(kName, "IsDonationMenuActivated"), SettingsValue(true));
    EXPECT_FALSE(Local(kName, "IsDonationMenuActivated"));
    EXPECT_FLOAT_EQ(general.PreviewPercent(), 0.277f);
    EXPECT_EQ(general.LocalPicturesRootDirectoryPath(), "LocalPic");
    EXPECT_EQ(general.BingPicturesRootDirectoryPath(), "Bing");
    EXPECT_EQ(general.WinSpotlightPicturesRootDirectoryPath(), "WinSpotlight");
}

TEST_F(GeneralSettingsTest, TheDisplaySizeIsWrittenOnlyWhenItChanges) {
    // German writes decimals with a comma. The fractional width 1366.5 at the end of the test
    // needs this to show that the snapshot's number texts follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    general.SetDisplaySize(QSizeF(1920, 1080)); // equal to the default
    EXPECT_FALSE(Local(kName, "DisplaySize"));
    EXPECT_TRUE(snapshots.empty());

    // This setter sends its snapshot by itself; no call to SendTelemetryData is needed, unlike for
    // the network restrictions.
    general.SetDisplaySize(QSizeF(2560, 1440));
    EXPECT_EQ(Local(kName, "DisplaySize"), SettingsValue(QSizeF(2560, 1440)));
    ASSERT_EQ(snapshots.size(), 1u);
    // A later send can grow snapshots and invalidate this reference, so it is read only before the
    // next change of size.
    const auto& s = snapshots[0];
    EXPECT_EQ(s.name, "SetSettings.General");
    // The keys are compared as a sequence, so their order is part of what is checked. Audience is
    // listed although it is blank, which means that unset values are reported and not left out.
    const std::vector<QString> order{"IsRoamingEnabled", "DisplaySize.Width",       "DisplaySize.Height",
                                     "ApplicationTheme", "IsDonationMenuActivated", "PrivacyMode",
                                     "Audience"};
    EXPECT_EQ(s.properties.keys(), order);
    EXPECT_EQ(s.properties.value("DisplaySize.Width"), "2560");
    EXPECT_EQ(s.properties.value("DisplaySize.Height"), "1440");
    EXPECT_EQ(s.properties.value("IsRoamingEnabled"), "True");
    EXPECT_EQ(s.properties.value("ApplicationTheme"), "Default");
    EXPECT_EQ(s.properties.value("PrivacyMode"), "Full");
    EXPECT_EQ(s.properties.value("Audience"), "");

    general.SetDisplaySize(QSizeF(2560, 1440)); // same again: nothing
    EXPECT_EQ(snapshots.size(), 1u);
    general.SetDisplaySize(QSizeF(1366.5, 768));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].properties.value("DisplaySize.Width"), "1366,5"); // the culture's own form
}

TEST_F(GeneralSettingsTest, DynamicDisplayManagementIsWrittenOnlyWhenItChanges) {
    general.SetHasDynamicDisplayManagement(true);
    EXPECT_FALSE(Local(kName, "HasDynamicDisplayMngmt"));
    EXPECT_TRUE(snapshots.empty());
    // Only a value that differs from the current one is stored. Writing true above equalled the
    // default and left no key, whereas false creates the key and sends one snapshot.
    general.SetHasDynamicDisplayManagement(false);
    EXPECT_EQ(Local(kName, "HasDynamicDisplayMngmt"), SettingsValue(false));
    EXPECT_FALSE(general.HasDynamicDisplayManagement());
    EXPECT_EQ(snapshots.size(), 1u);
}

TEST_F(GeneralSettingsTest, ThePreviewSizeIsTheDisplaySizeScaled) {
    const QSizeF preview = general.DisplayPreviewSize();
    EXPECT_NEAR(preview.width(), 531.84, 1e-3);
    EXPECT_NEAR(preview.height(), 299.16, 1e-3);
    // 0.277f widened to double is not exactly 0.277. The tolerance of 1e-3 above hides that
    // difference, but this check allows only a few units in the last place, so it fails if the
    // factor is ever turned into a double constant.
    EXPECT_DOUBLE_EQ(preview.width(), 1920 * double(0.277f)); // from the single-precision factor
}

// A getter must not convert: the 64-bit 1 is not taken as a PrivacyMode, and the integer 0 does
// not switch display management off. The 42 has the right type but still reads as the default
// theme. The dismissal date is only compared with the present, since its default depends on the
// clock.
TEST_F(GeneralSettingsTest, StoredValuesOfAnotherTypeReadAsTheDefaultAndAreKept) {
    struct Case {
        const char* key;
        SettingsValue stored;
        std::function<void(GeneralSettingsContainer&)> check;
    };
    const std::vector<Case> cases{
        {"ApplicationTheme", QString("Dark"), [](auto& g) { EXPECT_EQ(g.ApplicationTheme(), ApplicationTheme::Default); }},
        {"ApplicationTheme", std::int32_t(42),
         [](auto& g) { EXPECT_EQ(g.ApplicationTheme(), ApplicationTheme::Default); }},
        {"PrivacyMode", std::int64_t(1), [](auto& g) { EXPECT_EQ(g.PrivacyMode(), Core::Enums::PrivacyMode::Full); }},
        {"HasDynamicDisplayMngmt", std::int32_t(0), [](auto& g) { EXPECT_TRUE(g.HasDynamicDisplayManagement()); }},
        {"DismissUpdateCheckTo", QString("2024-01-01"),
         [](auto& g) { EXPECT_LT(g.DismissUpdateCheckTo(), Platform::Clock::Now()); }},
        {"DisplaySize", QString("2560x1440"), [](auto& g) { EXPECT_EQ(g.DisplaySize(), QSizeF(1920, 1080)); }},
        {"Audience", std::int32_t(3), [](auto& g) { EXPECT_EQ(g.Audience(), ""); }},
        {"DataFromBackground", true, [](auto& g) { EXPECT_EQ(g.DataFromBackground(), std::nullopt); }},
    };
    auto local = ApplicationData::Current().LocalContainer(kName);
    // The cases share one store and leave their odd values behind. That does no harm because each
    // check reads just the key its own case has set.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.key);
        local.Set(tc.key, tc.stored);
        tc.check(general);
        EXPECT_EQ(local.Lookup(tc.key), tc.stored); // a read never replaces it
    }
    // The loop writes to the local container only, so the one roaming value is checked apart from
    // it.
    ApplicationData::Current().RoamingContainer(kName).Set("IsDonationMenuActivated", QString("yes"));
    EXPECT_TRUE(general.IsDonationMenuActivated());
    EXPECT_EQ(ApplicationData::Current().RoamingContainer(kName).Lookup("IsDonationMenuActivated"),
              SettingsValue("yes"));
}

TEST_F(GeneralSettingsTest, WhichWritesMarkTheContainerChanged) {
    struct Case {
        const char* name;
        std::function<void(GeneralSettingsContainer&)> write;
        bool marks;
    };
    // The mark follows the kind of setting and not the mere fact of a write: the dismissal time
    // and the background note are stored without setting it. Reading the display size is included
    // because some other getters do store their default.
    const std::vector<Case> cases{
        {"ApplicationTheme", [](auto& g) { g.SetApplicationTheme(ApplicationTheme::Dark); }, true},
        {"PrivacyMode", [](auto& g) { g.SetPrivacyMode(PrivacyMode::Basic); }, true},
        {"Audience", [](auto& g) { g.SetAudience("beta"); }, true},
        {"IsDonationMenuActivated", [](auto& g) { g.SetIsDonationMenuActivated(false); }, true},
        {"DismissUpdateCheckTo", [](auto& g) { g.SetDismissUpdateCheckTo(QDateTime::currentDateTime()); }, false},
        {"DataFromBackground", [](auto& g) { g.SetDataFromBackground(QString("RefreshPreview")); }, false},
        {"reading DisplaySize", [](auto& g) { g.DisplaySize(); }, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Runs before the mark is cleared, so that any effect of this first access is wiped out
        // too. After that, the write under test is the only container call before the check.
        general.IsRoamingEnabled();
        general.SetHasChanged(false);
        tc.write(general);
        EXPECT_EQ(general.HasChanged(), tc.marks);
    }
}

TEST_F(GeneralSettingsTest, ABlankAudienceDeletesTheKey) {
    // Blanks around a real text are kept as they are. Only a text that is wholly blank, or null,
    // removes the key.
    general.SetAudience(" beta ");
    EXPECT_EQ(general.Audience(), " beta ");
    general.SetAudience("   ");
    EXPECT_FALSE(Local(kName, "Audience"));
    general.SetAudience("beta");
    general.SetAudience(QString());
    EXPECT_FALSE(Local(kName, "Audience"));
}

TEST_F(GeneralSettingsTest, TheBackgroundNoteSignalsEveryTimeButWritesOnlyAChange) {
    int signalled = 0;
    // The handler captures the counter by reference. The counter is declared first and so is
    // destroyed after the subscription.
    auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++signalled; });
    // Opens the local database directly and reads its write counter, which shows writes that a
    // getter could not reveal. It gives -1 when the counter has no row yet.
    auto writes = [] {
        Platform::Sqlite::Database raw(Platform::Paths::ConfigDir() + "/local.db");
        auto st = raw.Prepare("SELECT value FROM counters WHERE name = 'write_seq'");
        return st.Step() ? st.Int64(0) : -1;
    };
    general.DataFromBackground(); // the container exists from here on
    const auto before = writes();
    // Two calls with the same text must raise the write counter by 1 but signal twice, so a
    // listener hears of a repeated request even though the stored value has not changed.
    general.SetDataFromBackground(QString("RefreshPreview"));
    general.SetDataFromBackground(QString("RefreshPreview"));
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(general.DataFromBackground(), QString("RefreshPreview"));
    // Deliveries may still wait in the Qt event loop. Without this call the counter could be
    // compared before they have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(signalled, 2);

    general.SetDataFromBackground(std::nullopt);
    EXPECT_FALSE(Local(kName, "DataFromBackground"));
    // A blank note counts as clearing, just like nullopt, so the signal count stays at 2.
    general.SetDataFromBackground(QString("  "));
    QCoreApplication::processEvents();
    EXPECT_EQ(signalled, 2); // clearing signals nothing
    EXPECT_FALSE(general.HasChanged());
}

TEST_F(GeneralSettingsTest, TheDismissalDefaultsToAMinuteAgoAndIsKept) {
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::OffsetFromUTC, 3600);
    auto clock = std::make_shared<Platform::ManualClock>(now);
    Platform::Clock::Set(clock);
    // The first read fixes the value: with the clock at 12:00 it stores 11:59. Five hours later a
    // newly computed default would be 16:59, so getting 11:59 again proves that the stored value
    // is used.
    const QDateTime first = general.DismissUpdateCheckTo();
    EXPECT_EQ(first, now.addSecs(-60));
    EXPECT_EQ(Local(kName, "DismissUpdateCheckTo"), SettingsValue(now.addSecs(-60)));
    clock->Advance(std::chrono::hours(5));
    EXPECT_EQ(general.DismissUpdateCheckTo(), first);
    EXPECT_FALSE(general.HasChanged());
    // The clock is shared by the whole process, so the manual one must not outlast this test. The
    // checks above are EXPECT and not ASSERT, which lets this line run even when one of them
    // fails.
    Platform::Clock::Set(nullptr);
}

namespace {
struct PrivacyCase {
    const char* name;
    const char* flight; // "Audience" of the local general settings; null: none
    PrivacyMode stored;
    PrivacyMode expected;
    // True where InitializePrivacy has to send a snapshot, which in the cases below is where it
    // really changes the mode.
    bool snapshot;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrivacyCase. It makes a failure show the case name in place of the raw bytes of the struct.
void PrintTo(const PrivacyCase& c, std::ostream* os) { *os << c.name; }
} // namespace

class InitializePrivacyTest : public Brightmere::Test::SettingsTest,
                              public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(InitializePrivacyTest, APreviewAudienceForcesFullReporting) {
    const auto& c = GetParam();
    GeneralSettingsContainer general;
    general.SetPrivacyMode(c.stored);
    if (c.flight) general.SetAudience(c.flight);
    // Sends whatever the setters above left pending, and the next line drops it. Otherwise a
    // snapshot of the preparation could be counted as one from InitializePrivacy.
    general.SendTelemetryData();
    snapshots.clear();
    general.InitializePrivacy();
    EXPECT_EQ(general.PrivacyMode(), c.expected);
    EXPECT_EQ(snapshots.size(), c.snapshot ? 1u : 0u);
}

// Blanks and letter case do not matter, and "stable" written twice still counts as stable, but any
// remaining text such as "-beta" makes the audience a preview. A preview that already has Full
// changes nothing and sends nothing. The case names become part of the test names, so they must be
// unique and contain no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Flights, InitializePrivacyTest,
    ::testing::Values(PrivacyCase{"NoFlight", nullptr, PrivacyMode::Basic, PrivacyMode::Basic, false},
                      PrivacyCase{"Stable", "Stable", PrivacyMode::Basic, PrivacyMode::Basic, false},
                      PrivacyCase{"StableMixedCaseWithBlanks", "  sTaBLe ", PrivacyMode::Disabled,
                                  PrivacyMode::Disabled, false},
                      PrivacyCase{"StableTwice", "stablestable", PrivacyMode::Basic, PrivacyMode::Basic, false},
                      PrivacyCase{"Preview", "preview", PrivacyMode::Basic, PrivacyMode::Full, true},
                      PrivacyCase{"PreviewDisabled", "preview", PrivacyMode::Disabled, PrivacyMode::Full, true},
                      PrivacyCase{"PreviewAlreadyFull", "preview", PrivacyMode::Full, PrivacyMode::Full, false},
                      PrivacyCase{"StableBeta", "stable-beta", PrivacyMode::Basic, PrivacyMode::Full, true}),
    [](const auto& info) { return std::string(info.param.name); });
