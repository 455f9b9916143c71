#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <mutex>

#include "SyncTestSupport.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Notifications/ToastNotifier.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/NetworkManagerMock.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Platform::Wallpaper::WallpaperTarget;
using Tasks::Enums::TaskExecutionStatus;

namespace {

class SyncCombinationTest;

// One state of the two sources and what a run makes of it.
struct CombinationCase {
    const char* name;
    void (SyncCombinationTest::*arrange)();
    TaskExecutionStatus expected;
    bool expectedRefresh;
    std::size_t expectedHandOvers;
};

void PrintTo(const CombinationCase& c, std::ostream* out) { *out << c.name; }

class SyncCombinationTest : public SyncTaskTest, public ::testing::WithParamInterface<CombinationCase> {
public:
    void NeitherInUse() {}
    // The archive on the desktop background, Spotlight on the lock screen.
    void BothInUse() {
        Show(PersonalizationTarget::Background, PictureSourceOption::Bing);
        Show(PersonalizationTarget::Lockscreen, PictureSourceOption::WindowsSpotlight);
        ServeSpotlight();
    }
    void ArchiveOnly() { Show(PersonalizationTarget::Background, PictureSourceOption::Bing); }
    void ArchiveDown() {
        BothInUse();
        server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(503));
    }
    void NoAutoSaveFolder() {
        BothInUse();
        Data::Settings::BingSettingsContainer()->SetIsAutoSaveImage(true);
        BlockAutoSave();
    }
    void Offline() {
        BothInUse();
        network_.emplace(*bus_); // starts offline
    }

private:
    std::optional<NetworkManagerMock> network_;
};

const CombinationCase kCombinations[] = {
    {"BothSucceed", &SyncCombinationTest::BothInUse, TaskExecutionStatus::Succeeded, true, 2},
    {"AutoSaveFailsForTheArchive", &SyncCombinationTest::NoAutoSaveFolder, TaskExecutionStatus::PartiallySucceeded,
     true, 2},
    {"TheArchiveFails", &SyncCombinationTest::ArchiveDown, TaskExecutionStatus::Failed, false, 1},
    {"SpotlightNotInUse", &SyncCombinationTest::ArchiveOnly, TaskExecutionStatus::Succeeded, true, 1},
    {"NeitherInUse", &SyncCombinationTest::NeitherInUse, TaskExecutionStatus::Succeeded, true, 0},
    {"Offline", &SyncCombinationTest::Offline, TaskExecutionStatus::Succeeded, true, 0},
};

} // namespace

// A run of the time trigger over both sources: the run's status, whether the
// window is told to refresh its preview, and what reached the desktop. A run
// where neither source had anything to do (not in use, or offline) has
// succeeded, touching neither service.
TEST_P(SyncCombinationTest, TheRunCombinesBothSources) {
    const CombinationCase& c = GetParam();
    (this->*c.arrange)();
    Data::Settings::GeneralSettingsContainer()->SetDataFromBackground(std::nullopt);

    EXPECT_EQ(RunOnce(), c.expected);
    EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->DataFromBackground(),
              c.expectedRefresh ? std::optional<QString>(QStringLiteral("RefreshPreview")) : std::nullopt);
    EXPECT_EQ(desktop->calls.size(), c.expectedHandOvers);
    const auto record = StoredRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->LastRunEndReason, Tasks::Enums::ToString(c.expected));
    EXPECT_EQ(record->IsLastRunSucceeded,
              c.expected == TaskExecutionStatus::Succeeded || c.expected == TaskExecutionStatus::PartiallySucceeded);
    if (c.expectedHandOvers == 0) {
        EXPECT_EQ(ServiceRequests(), 0u);
    }
    // A failed copy is a result, not a fault of the sync.
    if (c.expected == TaskExecutionStatus::PartiallySucceeded) {
        EXPECT_EQ(Count(Reports(), "Exception_BBT005"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(States, SyncCombinationTest, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop background goes first; when the desktop refuses it, the lock
// screen is left as it was and the source's sync has failed.
TEST_F(SyncTaskTest, AFailedBackgroundChangeLeavesTheLockScreen) {
    const struct {
        bool desktopAnswer;
        std::vector<WallpaperTarget> expectedHandOvers;
        TaskExecutionStatus expected;
    } cases[] = {
        {true, {WallpaperTarget::Background, WallpaperTarget::Lockscreen}, TaskExecutionStatus::Succeeded},
        {false, {WallpaperTarget::Background}, TaskExecutionStatus::Failed},
    };
    Show(PersonalizationTarget::Background, PictureSourceOption::Bing);
    Show(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktopAnswer ? "the desktop takes it" : "the desktop refuses it");
        desktop->calls.clear();
        desktop->answer = c.desktopAnswer;
        auto task = std::make_shared<SyncTask>();
        EXPECT_EQ(Platform::WaitFor(task->ExecuteAsync(PictureType::Bing)), c.expected);
        EXPECT_EQ(Handed(), c.expectedHandOvers);
    }
}

// With a change time of day, a picture that became current after today's
// change time is not shown yet: the target takes the provider's previous
// picture. Before the change time, or for a picture older than it, the
// current picture is shown.
TEST_F(SyncTaskTest, ASpecificChangeTimeAppliesThePreviousPictureOfTheDay) {
    const struct {
        const char* name;
        int changeHour;
        const char* createdAt; // the current picture's fullstartdate, 16 March
        bool expectedPrevious;
    } cases[] = {
        {"07:00, run at 10:00, created at 08:00", 7, "202403160800", true},
        {"07:00, run at 10:00, created at 06:00", 7, "202403160600", false},
        {"11:00 is still ahead", 11, "202403160800", false},
    };
    clock_->Set(QDateTime(QDate(2024, 3, 16), QTime(10, 0), Qt::UTC));
    Show(PersonalizationTarget::Background, PictureSourceOption::Bing);
    auto* background = Data::Settings::BackgroundSettingsContainer();
    background->SetChangeTimeSelectedOption(Data::Enums::PictureChangeTimingOption::SpecificTime);
    const QString todayId = QStringLiteral("OHR.Today_EN-US1_1920x1080.jpg");
    const QString yesterdayId = QStringLiteral("OHR.Yesterday_EN-US2_1920x1080.jpg");
    Archive(todayId, FixtureResponse::Bytes(Jpeg(1920, 1080, {10, 200, 10}), "image/jpeg"));
    Archive(yesterdayId, FixtureResponse::Bytes(Jpeg(1920, 1080, {200, 10, 10}), "image/jpeg"));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        background->SetCustomChangeTime(std::chrono::hours(c.changeHour));
        background->SetCurrentImage(nullptr);
        Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
        // The archive answers by day: today's picture, and yesterday's one step back.
        Json today = Fixture("bing_archive.json");
        today["images"][0]["fullstartdate"] = c.createdAt;
        today["images"][0]["startdate"] = "20240316";
        today["images"][0]["enddate"] = "20240317";
        today["images"][0]["url"] = "/th?id=" + todayId.toStdString() + "&pid=hp";
        today["images"][0]["urlbase"] = "/th?id=OHR.Today_EN-US1";
        Json yesterday = Fixture("bing_archive.json");
        yesterday["images"][0]["fullstartdate"] = "202403150800";
        yesterday["images"][0]["url"] = "/th?id=" + yesterdayId.toStdString() + "&pid=hp";
        yesterday["images"][0]["urlbase"] = "/th?id=OHR.Yesterday_EN-US2";
        server_.RouteHandler("GET", "/HPImageArchive.aspx", [today, yesterday](const RecordedRequest& request) {
            const bool back = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("idx")) !=
                              QStringLiteral("0");
            return FixtureResponse::Json(QByteArray::fromStdString((back ? yesterday : today).dump()));
        });
        desktop->calls.clear();

        auto task = std::make_shared<SyncTask>();
        EXPECT_EQ(Platform::WaitFor(task->ExecuteAsync(PictureType::Bing)), TaskExecutionStatus::Succeeded);
        ASSERT_EQ(desktop->calls.size(), 1u);
        const auto shown = background->CurrentImage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->FileName().contains(QStringLiteral("Yesterday")), c.expectedPrevious)
            << shown->FileName().toStdString();
        // The source's own current picture stays today's.
        EXPECT_TRUE(
            Data::Settings::BingSettingsContainer()->CurrentImage()->FileName().contains(QStringLiteral("Today")));
    }
}

// A due new-picture alert shows one notification and marks the stored
// record, so the next run, with the same picture, shows none.
TEST_F(SyncTaskTest, ADueAlertIsShownOnceAndMarkedOnTheStoredPicture) {
    NotificationServerMock notifications(*bus_, "body actions");
    Platform::Notifications::ToastNotificationManager::SetToastNotifier(
        std::make_shared<Platform::Notifications::FreedesktopNotifier>());
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
    bing->SetAlertSelectedOption(Data::Enums::TimeAlertOption::Automatic);

    EXPECT_EQ(RunOnce(), TaskExecutionStatus::Succeeded);
    ASSERT_EQ(notifications.NotifyCalls().size(), 1u);
    const auto stored = bing->CurrentImage();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->HasNotificationHint());

    EXPECT_EQ(RunOnce(), TaskExecutionStatus::Succeeded);
    EXPECT_EQ(notifications.NotifyCalls().size(), 1u);
    EXPECT_TRUE(bing->CurrentImage()->HasNotificationHint());
    Platform::Notifications::ToastNotificationManager::SetToastNotifier(nullptr);
}

// GNOME (its settings in a key file, on the private bus), which shows no
// lock-screen picture of its own: with both targets on the archive the run
// sets the desktop and succeeds; the lock screen is left out, as a target
// without the source, and said once for this program version, not on the
// next run.
TEST_F(SyncTaskTest, ALockScreenTheDesktopDoesNotShowIsLeftOutAndSaidOnce) {
    GnomeDesktop gnome;
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(
        std::make_shared<Platform::Wallpaper::GSettingsBackend>(Platform::Wallpaper::GSettingsBackend::Family::Gnome));
    Show(PersonalizationTarget::Background, PictureSourceOption::Bing);
    Show(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing);
    std::mutex mutex;
    int notShown = 0;
    auto events = Core::Telemetry::CustomEventLogged().Subscribe([&](const Core::TelemetryEventArgs& e) {
        std::lock_guard lock(mutex);
        if (e.Name == QLatin1String("TargetNotShown")) ++notShown;
    });

    EXPECT_EQ(RunOnce(), TaskExecutionStatus::Succeeded);
    const QString shown = GnomeDesktop::ShownBackground();
    EXPECT_TRUE(QFileInfo::exists(shown)) << shown.toStdString();
    EXPECT_FALSE(Data::Settings::LockscreenSettingsContainer()->CurrentImage()) << "the lock screen was left out";
    EXPECT_EQ(Count(Reports(), "Exception_PZH004"), 0);
    const auto sent = SentEvents("TargetNotShown", 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Target"), "Lockscreen");
    EXPECT_EQ(sent[0].at("Reason"), "this desktop shows no lock-screen picture of its own");

    // Forced, as the window's "apply now" is: still only the desktop.
    EXPECT_EQ(Platform::WaitFor(std::make_shared<SyncTask>()->ExecuteAsync(PictureType::Bing)),
              TaskExecutionStatus::Succeeded);
    EXPECT_NE(GnomeDesktop::ShownBackground(), shown) << "a forced change hands over a new copy";
    EXPECT_FALSE(Data::Settings::LockscreenSettingsContainer()->CurrentImage());

    EXPECT_EQ(RunOnce(), TaskExecutionStatus::Succeeded);
    std::lock_guard lock(mutex);
    EXPECT_EQ(notShown, 1);
}
