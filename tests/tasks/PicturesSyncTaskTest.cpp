/*
 * Runs the pictures sync task against temporary settings and a real task host on a private bus,
 * then compares what the host and the settings store hold afterwards. The fixture starts with both
 * picture sources on System, and a test changes the settings before it makes a task object or asks
 * whether the sources are active. The registration test repeats its cases in one fixture, so
 * settings, host and stored record carry over from case to case. The other tests cover refused
 * picture types and the active check.
 */
#include <gtest/gtest.h>
#include <optional>

#include "RegisteringTaskTest.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tasks/EntryClasses.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
using Brightmere::Test::TestPictureKind;
using Data::Pictures::PictureSourceOption;
using Tasks::Enums::TaskExecutionStatus;
using Tasks::Internal::PicturesSyncBackgroundTask;

namespace {

const QString kSync = QStringLiteral("PicturesSyncBackgroundTask");
// Joined to kSync with an underscore, these give the names under which the host lists the system
// triggers, such as PicturesSyncBackgroundTask_UserPresent. The kinds table below picks them by
// index, so a change of order here must be made there too.
const QString kSuffixes[] = {QStringLiteral("SessionConnected"), QStringLiteral("UserPresent"),
                             QStringLiteral("InternetAvailable")};

class PicturesSyncTaskTest : public Brightmere::Test::RegisteringTaskTest<PicturesSyncBackgroundTask> {
protected:
    void SetUp() override {
        // The base comes first because it sets up the temporary store and the host; the selections
        // below must land in that store.
        RegisteringTaskTest::SetUp();
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
        Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
    }
    // Spotlight on the desktop background, its current picture running out
    // in that many minutes.
    void SpotlightOnBackground(double minutesLeft) {
        auto picture = std::make_shared<TestPictureKind>(PictureType::WindowsSpotlight);
        // The picture's time began an hour ago, so a negative minutesLeft still gives a start
        // before the end: -5 means it ran out five minutes ago.
        Fill(*picture, MinutesFromNow(-60), MinutesFromNow(minutesLeft), false);
        Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(picture);
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::WindowsSpotlight);
        Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(picture);
    }
};

} // namespace

// What the re-registration leaves registered: nothing when neither source is
// in use; otherwise the three system triggers and a time trigger of the
// soonest sync (at least 15 minutes), all needing the internet.
TEST_F(PicturesSyncTaskTest, TheRegistrationsFollowTheSources) {
    struct Case {
        const char* name;
        std::optional<double> spotlightMinutesLeft; // none: no source in use
        std::optional<quint32> expectedInterval;    // none: nothing registered
    };
    // Expected intervals in whole minutes: 99.2 becomes 100, not 99, so the sync does not come
    // before the picture ends, and -5 is lifted to the floor of 15.
    const Case cases[] = {
        {"neither source in use: everything goes", {}, {}},
        {"the picture runs out in 100 minutes", 100.0, 100u},
        {"the picture runs out in 99.2 minutes: rounded up", 99.2, 100u},
        {"the picture has run out: the shortest period", -5.0, 15u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Left from an earlier state: a time trigger and the three system triggers.
        {
            auto old = std::make_shared<PicturesSyncBackgroundTask>();
            auto& record = old->TaskSettings();
            // The record may still be registered from the case before, so this registers only when
            // needed. The 240 minutes match none of the expected intervals, so a trigger left
            // untouched cannot pass for a new one.
            if (!record.IsRegistred()) record.Register(TimeTrigger{240, false}, std::nullopt);
            // All three get the UserPresent kind here whatever their suffix, so at this point only
            // their names tell them apart.
            for (const QString& suffix : kSuffixes)
                record.RegisterWithTrigger(suffix, SystemTrigger{SystemTriggerType::UserPresent, false}, std::nullopt);
            old->SaveTaskSettings();
        }
        // The other branch has to switch the source off explicitly, since a Spotlight selection
        // made by an earlier case would still be in the settings.
        if (c.spotlightMinutesLeft) SpotlightOnBackground(*c.spotlightMinutesLeft);
        else Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);

        auto task = std::make_shared<PicturesSyncBackgroundTask>();
        Platform::WaitFor(task->ForceInitializeAsync());

        const SystemCondition internet{SystemConditionType::InternetAvailable};
        const auto main = Named(kSync);
        // The size check is fatal because main[0] is read next. Exactly one entry also shows that
        // the old time trigger was replaced and not joined by a second.
        ASSERT_EQ(main.size(), c.expectedInterval ? 1u : 0u);
        if (c.expectedInterval) {
            EXPECT_EQ(main[0].Trigger, BackgroundTrigger(TimeTrigger{*c.expectedInterval, false}));
            EXPECT_EQ(main[0].Conditions, std::vector<SystemCondition>{internet});
        }
        for (const QString& suffix : kSuffixes)
            EXPECT_EQ(Named(kSync + QLatin1Char('_') + suffix).size(), c.expectedInterval ? 1u : 0u)
                << suffix.toStdString();
        // Read back from the settings and not from the task object, so this checks what was really
        // saved. A record is expected even when nothing is registered, with a periodicity of 0.
        const auto stored = Tasks::ABackgroundTask::LoadFromLocalSettings(
            Data::Settings::TasksSettingsContainer()->BackgroundTaskSyncDailyPictures());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->Periodicity, c.expectedInterval ? static_cast<std::int32_t>(*c.expectedInterval) : 0);

        // Registered fresh, each system trigger is its own kind and needs the internet.
        if (c.expectedInterval) {
            // The planted triggers are all of the UserPresent kind, so they are removed first. The
            // next initialization then has to make each one itself, and its kind can be checked.
            for (const QString& suffix : kSuffixes) {
                for (const auto& r : Named(kSync + QLatin1Char('_') + suffix)) r.Unregister(false);
            }
            auto again = std::make_shared<PicturesSyncBackgroundTask>();
            Platform::WaitFor(again->InitializeAsync());
            const std::pair<QString, SystemTriggerType> kinds[] = {
                {kSuffixes[0], SystemTriggerType::SessionConnected},
                {kSuffixes[1], SystemTriggerType::UserPresent},
                {kSuffixes[2], SystemTriggerType::InternetAvailable},
            };
            for (const auto& [suffix, type] : kinds) {
                const auto made = Named(kSync + QLatin1Char('_') + suffix);
                ASSERT_EQ(made.size(), 1u) << suffix.toStdString();
                EXPECT_EQ(made[0].Trigger, BackgroundTrigger(SystemTrigger{type, false})) << suffix.toStdString();
                EXPECT_EQ(made[0].Conditions, std::vector<SystemCondition>{internet}) << suffix.toStdString();
                EXPECT_TRUE(made[0].CancelOnConditionLoss) << suffix.toStdString();
            }
        }
    }
}

// Only the two online sources have a scheduler and a forced sync.
TEST_F(PicturesSyncTaskTest, TheLocalSourceIsRefused) {
    auto task = std::make_shared<PicturesSyncBackgroundTask>();
    try {
        task->GetScheduler(PictureType::Local);
        // Reached only when no exception was thrown; without it the test would pass silently.
        ADD_FAILURE() << "a scheduler for local pictures";
    } catch (const Platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "Unable to get scheduler for picture type 'Local' because it is not supported!");
    }
    // The task's own ExecuteAsync reports the refusal as a Failed status, while the program's form
    // below throws.
    EXPECT_EQ(Platform::WaitFor(task->ExecuteAsync(PictureType::Local)), TaskExecutionStatus::Failed);
    // The program's form refuses a value outside the enumeration.
    EXPECT_THROW(
        Platform::WaitFor(Tasks::PicturesSyncBackgroundTask::ExecuteAsync(static_cast<Tasks::TaskPictureType>(7))),
        Platform::NotSupportedException);
}

// Whether the program counts the daily sources as in use.
TEST_F(PicturesSyncTaskTest, ActiveWhileASourceIsInUse) {
    EXPECT_FALSE(Tasks::PicturesSyncBackgroundTask::IsActive());
    Data::Settings::WinSpotlightSettingsContainer()->SetIsAutoSaveImage(true);
    EXPECT_TRUE(Tasks::PicturesSyncBackgroundTask::IsActive());
    // Switched off again so that the Bing selection alone has to account for the next true.
    Data::Settings::WinSpotlightSettingsContainer()->SetIsAutoSaveImage(false);
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    EXPECT_TRUE(Tasks::PicturesSyncBackgroundTask::IsActive());
}
