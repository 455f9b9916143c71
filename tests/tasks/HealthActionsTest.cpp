/*
 * Checks the health answers of the background task code against a machine made of mocks: network,
 * power source, picture providers, settings and folders. A table of cases sets up each machine and
 * names the state expected from the battery, network, file system and task checks. Three further
 * tests cover the forced network check, the form of the scheduler diagnostics and the forced
 * repair of task registrations. In each test the bus and its services must stand before the check
 * is called, because the answers are drawn from them.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "core/Device/Device.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/ABackgroundTask.h"
#include "tasks/health/HealthActions.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/tasks/ReachabilityProvider.h"
#include "tests/tasks/TaskHostProcess.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::ReachabilityProvider;
using Core::Health::HealthState;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Tasks::Health::HealthActions;

namespace {

// None still starts the NetworkManager mock but gives it no connection, which is how the offline
// cases are made.
enum class Net { None, Wired, WiredMetered };
// None starts neither power service, so the battery check has to cope with their absence; the
// table expects NotApplicable there.
enum class Power { None, Mains, BatterySaver, BatteryBalanced };

// The members up to slideshowFolderMissing describe the machine, those after it the expected
// answers. The table fills them by position, so a member added or moved here must be added or
// moved in each case. Two neighbouring bools swapped by mistake would still compile.
struct HealthCase {
    const char* name;
    PictureSourceOption background;
    PictureSourceOption lockscreen;
    Net network;
    bool meteredAllowed;
    Power power;
    bool bingReachable, spotlightReachable;
    bool bingAutoSave;
    bool slideshowFolderMissing;
    HealthState battery, networkState, fileSystem, tasks;
    // The expected state for each picture source in use, by key. An empty map matches both an
    // empty answer and no answer at all.
    std::map<QString, HealthState> subChecks;
};

// GoogleTest finds this through the type's own namespace, so it has to stay in the same one as
// HealthCase. Without it a failure would print the case as raw bytes.
void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.name; }

// The base gives each case an application data home, and the parameter interface supplies its row
// of the table.
class HealthActionsTest : public Brightmere::Test::AppDataHomeTest, public ::testing::WithParamInterface<HealthCase> {
protected:
    // Both hooks are global and outlive the fixture, and the provider factory refers to the case's
    // parameter. They are cleared before the base takes its part down, so that no later test in
    // the process meets them.
    void TearDown() override {
        Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        Core::Device::IsAllowToUseMeteredConnectionAction = nullptr;
        AppDataHomeTest::TearDown();
    }
};

// Needs the data home only. Its tests set no global hooks, so there is nothing to undo and the
// base's own teardown is enough.
class HealthDiagnosticsTest : public Brightmere::Test::AppDataHomeTest {};

// States are compared by their text so that a failure shows a readable word instead of an enum's
// bytes.
QString Name(HealthState s) { return Core::Health::ToString(s); }

} // namespace

// One bus per case, so one process per case. No task host runs on the bus,
// so where background work matters, access counts as refused.
TEST_P(HealthActionsTest, AnswersTheStateOfTheMachine) {
    const HealthCase& c = GetParam();
    // Declared before the mock that uses it and so destroyed after it.
    Brightmere::Test::PrivateBus bus;
    NetworkManagerMock nm(bus);
    if (c.network != Net::None)
        nm.Wired(c.network == Net::WiredMetered ? NetworkManagerMock::MeteredYes : NetworkManagerMock::MeteredNo);
    // With a power source, two services are started: UPower for the battery and the profiles
    // daemon for the saver mode. A check that asks only one of them would miss the difference
    // between the cases.
    if (c.power != Power::None) {
        bus.StartTemplate("upower", "org.freedesktop.UPower", true,
                          QStringLiteral("{\"OnBattery\": %1}").arg(c.power == Power::Mains ? "false" : "true"));
        // OnBattery alone describes no battery, so one is added to the mock for both battery
        // cases. On mains there is none.
        if (c.power != Power::Mains) {
            QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                                                               "org.freedesktop.DBus.Mock", "AddDischargingBattery");
            // QtDBus builds the message's signature from the C++ types, here ssdx. A plain int in
            // place of 40.0 or of the qlonglong would send another signature.
            call.setArguments({QString("BAT0"), QString("Battery"), 40.0, qlonglong(3600)});
            QDBusMessage reply = QDBusConnection::systemBus().call(call);
            // Stops the case here, since a missing battery would otherwise show up later as a
            // wrong health state with no hint of the cause.
            ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        }
        // Only BatterySaver gives "power-saver"; Mains and BatteryBalanced both give "balanced".
        bus.StartTemplate("power_profiles_daemon", "net.hadess.PowerProfiles", true,
                          QStringLiteral("{\"ActiveProfile\": \"%1\"}")
                              .arg(c.power == Power::BatterySaver ? "power-saver" : "balanced"));
    }
    // A local copy lets the hook hold the value itself and not a reference to the parameter.
    const bool meteredAllowed = c.meteredAllowed;
    Core::Device::IsAllowToUseMeteredConnectionAction = [meteredAllowed] { return meteredAllowed; };
    // Any type but Bing gets spotlightReachable. The personalization target is ignored, so desktop
    // and lock screen see the same provider state. The captured reference holds because the
    // parameter outlives the test body.
    Imaging::Pictures::PictureLoader::SetProviderFactory(
        [&c](PictureType type, std::optional<Data::Enums::PersonalizationTarget>) {
            return std::make_shared<ReachabilityProvider>(type, type == PictureType::Bing ? c.bingReachable
                                                                                          : c.spotlightReachable);
        });

    // Which sources count as in use follows mainly from these two settings. O::Photo on both sides
    // with auto-save off is the case with nothing in use.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(c.background);
    Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(c.lockscreen);
    // This folder is made in every case, so a Bad file system answer can come only from the
    // slideshow folder below.
    const QString saved = QDir(Home().Home()).filePath("saved");
    ASSERT_TRUE(QDir().mkpath(saved));
    // Auto-save brings Bing into use on its own: AutoSaveFolderReadable shows a slideshow and a
    // photo, yet expects a network state and a sub-check for Bing.
    if (c.bingAutoSave) {
        Data::Settings::BingSettingsContainer()->SetIsAutoSaveImage(true);
        Data::Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({"$v1-" + saved, saved});
    }
    // "gone" is never created. With slideshowFolderMissing set the stored path leads nowhere,
    // otherwise it is the same existing folder that auto-save uses.
    const QString slides = QDir(Home().Home()).filePath(c.slideshowFolderMissing ? "gone" : "saved");
    Data::Settings::BackgroundSettingsContainer()->SetSlideshowDirectories(
        Core::Storage::FolderMap{{"$v1-" + slides, slides}});

    // BatterySaver expects Bad, BatteryBalanced Good, and Mains or no power service NotApplicable.
    // NothingInUse has the saver on and still expects NotApplicable, since no background work
    // depends on it.
    EXPECT_EQ(Name(HealthActions::ValidateBatterySaver().first), Name(c.battery));
    // The false asks for the ordinary check, which answers NotApplicable when no online source is
    // in use.
    auto network = Platform::WaitFor(HealthActions::ValidateNetworkConnectionAsync(false));
    EXPECT_EQ(Name(network.first), Name(c.networkState));
    std::map<QString, HealthState> subChecks;
    // The sub-checks are optional. They are copied into a sorted map, so their order does not
    // matter here and an absent answer compares equal to an empty one.
    if (network.second)
        for (const auto& [key, state] : *network.second) subChecks[key] = state;
    EXPECT_EQ(subChecks, c.subChecks);
    // Expected to apply only with auto-save on. SlideshowFoldersWithoutAutoSave has a missing
    // folder and still expects NotApplicable, while SlideshowFolderMissing, with auto-save,
    // expects Bad.
    EXPECT_EQ(Name(Platform::WaitFor(HealthActions::ValidateFileSystemAccessAsync()).first), Name(c.fileSystem));
    // Unforced, so nothing is repaired. The expected state is Bad in each case but NothingInUse,
    // where no task is needed.
    EXPECT_EQ(Name(Platform::WaitFor(HealthActions::ValidateBackgroundTasksAsync(false)).first), Name(c.tasks));
}

using S = HealthState;
using O = PictureSourceOption;
// Neighbouring cases differ in few members, so that a failure points at one rule. The two metered
// cases differ only in meteredAllowed: refused gives Warning, allowed gives Good, and the Bing
// sub-check is Good in both. Offline expects Bad for the network while the same sub-check stays
// Good, which shows that the overall state is not just the worst sub-check. SpotlightUnreachable
// is the reverse: the wire is up, but the one source in use is Bad and so is the whole. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Machines, HealthActionsTest,
                         ::testing::Values(HealthCase{"NothingInUse",
                                                      O::Photo,
                                                      O::Photo,
                                                      Net::Wired,
                                                      true,
                                                      Power::BatterySaver,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::NotApplicable,
                                                      S::NotApplicable,
                                                      S::NotApplicable,
                                                      S::NotApplicable,
                                                      {}},
                                           HealthCase{"SlideshowFoldersWithoutAutoSave",
                                                      O::Slideshow,
                                                      O::Photo,
                                                      Net::None,
                                                      true,
                                                      Power::BatteryBalanced,
                                                      true,
                                                      true,
                                                      false,
                                                      true,
                                                      S::Good,
                                                      S::NotApplicable,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {}},
                                           HealthCase{"ArchiveOnlineOnMains",
                                                      O::Bing,
                                                      O::Photo,
                                                      Net::Wired,
                                                      true,
                                                      Power::Mains,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::NotApplicable,
                                                      S::Good,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"MeteredWhileMeteredRefused",
                                                      O::Bing,
                                                      O::Photo,
                                                      Net::WiredMetered,
                                                      false,
                                                      Power::None,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::NotApplicable,
                                                      S::Warning,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"MeteredWhileMeteredAllowed",
                                                      O::Bing,
                                                      O::Photo,
                                                      Net::WiredMetered,
                                                      true,
                                                      Power::None,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::NotApplicable,
                                                      S::Good,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"Offline",
                                                      O::Bing,
                                                      O::Photo,
                                                      Net::None,
                                                      true,
                                                      Power::None,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"SpotlightUnreachable",
                                                      O::Photo,
                                                      O::WindowsSpotlight,
                                                      Net::Wired,
                                                      true,
                                                      Power::BatteryBalanced,
                                                      true,
                                                      false,
                                                      false,
                                                      false,
                                                      S::Good,
                                                      S::Bad,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_WinSpotlight", S::Bad}}},
                                           HealthCase{"PowerSaverOnBattery",
                                                      O::Bing,
                                                      O::Photo,
                                                      Net::Wired,
                                                      true,
                                                      Power::BatterySaver,
                                                      true,
                                                      true,
                                                      false,
                                                      false,
                                                      S::Bad,
                                                      S::Good,
                                                      S::NotApplicable,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"AutoSaveFolderReadable",
                                                      O::Slideshow,
                                                      O::Photo,
                                                      Net::Wired,
                                                      true,
                                                      Power::None,
                                                      true,
                                                      true,
                                                      true,
                                                      false,
                                                      S::NotApplicable,
                                                      S::Good,
                                                      S::Good,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}},
                                           HealthCase{"SlideshowFolderMissing",
                                                      O::Slideshow,
                                                      O::Photo,
                                                      Net::Wired,
                                                      true,
                                                      Power::None,
                                                      true,
                                                      true,
                                                      true,
                                                      true,
                                                      S::NotApplicable,
                                                      S::Good,
                                                      S::Bad,
                                                      S::Bad,
                                                      {{"SourceItem_Bing", S::Good}}}),
                         [](const ::testing::TestParamInfo<HealthCase>& info) { return std::string(info.param.name); });

// Nothing in use but the flag on: the state of the network, no sub-checks.
TEST_F(HealthDiagnosticsTest, ForcedNetworkCheckWithNothingInUse) {
    // A bus with a wired network and no other service. The settings are left as the fresh data
    // home gives them.
    Brightmere::Test::PrivateBus bus;
    NetworkManagerMock nm(bus);
    nm.Wired();
    // The true is the flag that forces the check. Without it this machine would answer
    // NotApplicable, as NothingInUse does in the table.
    auto result = Platform::WaitFor(HealthActions::ValidateNetworkConnectionAsync(true));
    EXPECT_EQ(Name(result.first), Name(S::Good));
    // The map has to be there and be empty. The table test cannot tell that from a missing one, so
    // it is pinned down here.
    ASSERT_TRUE(result.second);
    EXPECT_TRUE(result.second->empty());
}

// The groups and keys in their order, and the minutes in one text whatever
// the locale: digits with a point, never grouped, and the never value by name.
TEST_F(HealthDiagnosticsTest, SchedulerDiagnosticsInFixedOrderAndForm) {
    // German writes a comma for the decimal point and a point between thousands. A number
    // formatted by the default locale, such as "1.234,5", would fail the pattern below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Only the desktop gets the slideshow. The last expectations rest on this: the background
    // needs a sync, while the lock screen has no next change.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(O::Slideshow);
    auto data = HealthActions::GetSchedulersDiagnosticData();
    ASSERT_TRUE(data);
    // Collected in the container's own order. Sorted by name, "Slideshow" would stand before
    // "Windows Spotlight", so a sorting container would fail here.
    QStringList groups;
    for (const auto& [name, group] : *data) groups << name;
    EXPECT_EQ(groups, QStringList({"Bing", "Windows Spotlight", "Slideshow"}));

    // Bing and Windows Spotlight share this list. It is not alphabetical either, so it checks the
    // order of the keys as well as their presence.
    const QStringList online{"IsSyncRequired",
                             "DeltaOfNextSync",
                             "DeltaOfNextAlert",
                             "DeltaOfNextPicture",
                             "DeltaOfNextBackgroundChange",
                             "DeltaOfNextLockscreenChange"};
    // The slideshow reports sync and event use separately for desktop and lock screen, and it has
    // no alert or next-picture entry.
    const QStringList slideshow{"IsSyncRequired_Background",
                                "IsSyncRequired_Lockscreen",
                                "UseUserPresentEvent_Background",
                                "UseUserPresentEvent_Lockscreen",
                                "UseStartupEvent_Background",
                                "UseStartupEvent_Lockscreen",
                                "DeltaOfNextSync",
                                "DeltaOfNextBackgroundChange",
                                "DeltaOfNextLockscreenChange"};
    // Matches "Never", "-12.5" and "1.5E-05", but not "12,5", an empty text or a number with a
    // unit. A negative value is allowed, for a moment that has already passed.
    const QRegularExpression minutes("^(Never|-?[0-9]+(\\.[0-9]+)?(E[+-]?[0-9]+)?)$");
    // Capitalized words only; "true" or "1" would fail.
    const QRegularExpression boolean("^(True|False)$");
    for (const auto& [name, group] : *data) {
        QStringList keys;
        for (const auto& [key, text] : group) {
            keys << key;
            // A key may come without a text. The check has to end the test, because the next lines
            // read the value.
            ASSERT_TRUE(text);
            // The key's prefix picks the pattern: "DeltaOfNextSync" must be minutes,
            // "UseStartupEvent_Background" must be a boolean.
            const auto& form = key.startsWith("Delta") ? minutes : boolean;
            EXPECT_TRUE(form.match(*text).hasMatch()) << key.toStdString() << " = " << text->toStdString();
        }
        // Whole lists are compared, so a missing, extra or misplaced key fails and the message
        // names the group.
        EXPECT_EQ(keys, name == "Slideshow" ? slideshow : online) << name.toStdString();
    }
    const auto& slides = data->at("Slideshow");
    // The form alone would also accept wrong values, so a few are checked by content.
    EXPECT_EQ(slides.at("IsSyncRequired_Background"), std::optional<QString>("True"));
    EXPECT_EQ(slides.at("DeltaOfNextLockscreenChange"), std::optional<QString>("Never"));
    // Bing is not in use, so it has no next sync and must give the word instead of some huge
    // number.
    EXPECT_EQ(data->at("Bing").at("DeltaOfNextSync"), std::optional<QString>("Never"));
}

// The repair on the real task host: background access is withdrawn, so a
// registration made before is gone unless a task registers itself again.
TEST_F(HealthDiagnosticsTest, ForcedBackgroundTasksCheckWithdrawsAccessOnTheHost) {
    // The bus comes first because the task host needs it, and it is destroyed last.
    Brightmere::Test::PrivateBus bus;
    Brightmere::Test::TaskHostProcess host(QStringLiteral("/bin/true"));
    // Without a serving host, access counts as refused and the unforced check below would answer
    // Bad instead of Good.
    ASSERT_TRUE(host.Serving());
    // Puts a background task to use, so that the checks apply and the repair has a task to
    // register again.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(O::Slideshow);
    // Asks for the registrations anew at each call, so the same helper shows the state before and
    // after each check.
    auto names = [] {
        QStringList out;
        for (const auto& r : Platform::Tasks::BackgroundTaskRegistration::AllTasks()) out << r.Name;
        return out;
    };
    // Borrows the real task's name and entry point, so the extra registration looks like one of
    // the slideshow's own from earlier.
    Tasks::ABackgroundTask old(QStringLiteral("SlideshowBackgroundTask"),
                               QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask"));
    // A registration that no task makes again: the slideshow registers its own three.
    const QString retired = QStringLiteral("SlideshowBackgroundTask_InternetAvailable");
    // The trigger's name is joined to the task's name with an underscore, which gives the text in
    // retired.
    old.RegisterWithTrigger(
        QStringLiteral("InternetAvailable"),
        Platform::Tasks::SystemTrigger{Platform::Tasks::SystemTriggerType::InternetAvailable, false}, std::nullopt);
    // If the registration had never been made, its absence at the end would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(names().contains(retired));

    // The ordinary check must only look: it answers Good and leaves even the outdated registration
    // in place.
    auto unforced = Platform::WaitFor(HealthActions::ValidateBackgroundTasksAsync(false));
    EXPECT_EQ(Name(unforced.first), Name(S::Good));
    EXPECT_TRUE(names().contains(retired));

    // The same check with the repair forced. It runs after the unforced one because it changes the
    // registrations that one must leave alone.
    auto forced = Platform::WaitFor(HealthActions::ValidateBackgroundTasksAsync(true));
    // The state is the same as without force, so only the list of registrations tells the two runs
    // apart.
    EXPECT_EQ(Name(forced.first), Name(S::Good));
    // No task makes this registration again, so it stays gone once access was withdrawn. The names
    // are printed on failure to show what was left.
    EXPECT_FALSE(names().contains(retired)) << names().join(',').toStdString();
    // The slideshow, still shown, registered itself again.
    EXPECT_TRUE(names().contains("SlideshowBackgroundTask")) << names().join(',').toStdString();
}
