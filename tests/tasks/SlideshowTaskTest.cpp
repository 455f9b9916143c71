#include <atomic>
#include <gtest/gtest.h>
#include <optional>

#include "RegisteringTaskTest.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/Internal/RunningTasks.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
using Brightmere::Test::FixedUptime;
using Brightmere::Test::TestPictureKind;
using Data::Containers::ITargetSettingsContainer;
using Data::Enums::PersonalizationTarget;
using Data::Enums::SlideshowTimingOption;
using Data::Pictures::PictureSourceOption;
using Tasks::Enums::TaskExecutionStatus;
using Tasks::Internal::SlideshowBackgroundTask;

namespace {

const QString kSlideshow = QStringLiteral("SlideshowBackgroundTask");

// The local-folder provider of a test: counts what it is asked and has no picture.
class EmptyProvider final : public Data::Pictures::IPictureProvider {
public:
    explicit EmptyProvider(std::atomic<int>* asked, std::atomic<int>* disposed) : asked_(asked), disposed_(disposed) {}
    void Dispose() override { ++*disposed_; }
    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Local; }
    bool IsPreviousPictureAvailable() const override { return false; }
    bool IsNextPictureAvailable() const override { return false; }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync() override {
        co_return std::shared_ptr<Data::Pictures::IPicture>{};
    }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync(bool) override {
        co_return std::shared_ptr<Data::Pictures::IPicture>{};
    }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
    GetPictureAsync(Data::Pictures::PictureProviderDirection direction, bool, Core::Enums::NetworkConstraint) override {
        if (direction == Data::Pictures::PictureProviderDirection::Next) ++*asked_;
        co_return std::shared_ptr<Data::Pictures::IPicture>{};
    }
    QCoro::Task<> CleanCacheAsync(Data::Pictures::PictureType) override { co_return; }
    QCoro::Task<> UsePictureAsAsync(PersonalizationTarget, Data::Pictures::PictureType) override { co_return; }
    QCoro::Task<bool> CheckAvailabilityAsync() override { co_return false; }

private:
    std::atomic<int>* asked_;
    std::atomic<int>* disposed_;
};

// The program's settings in a temporary home, a private bus with the real
// task host (its runs do nothing), and a provider without pictures.
class SlideshowTaskTest : public Brightmere::Test::RegisteringTaskTest<SlideshowBackgroundTask> {
protected:
    void SetUp() override {
        RegisteringTaskTest::SetUp();
        Imaging::Pictures::PictureLoader::SetProviderFactory(
            [this](Data::Pictures::PictureType, std::optional<PersonalizationTarget> target) {
                if (target) askedFor.push_back(*target);
                return std::make_shared<EmptyProvider>(&asked, &disposed);
            });
    }
    void TearDown() override {
        Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        RegisteringTaskTest::TearDown();
    }

    std::shared_ptr<SlideshowBackgroundTask> Task() {
        return std::make_shared<SlideshowBackgroundTask>(std::make_unique<Tasks::Schedulers::SlideshowUpdateScheduler>(
            &background, &lockscreen, schedulerClock, uptime));
    }
    ITargetSettingsContainer& SettingsOf(PersonalizationTarget target) {
        return target == PersonalizationTarget::Background ? static_cast<ITargetSettingsContainer&>(background)
                                                           : static_cast<ITargetSettingsContainer&>(lockscreen);
    }
    // The target shows the slideshow with that timing; its picture was made
    // `minutesAgo` minutes before now (none: no picture yet).
    void Show(PersonalizationTarget target, SlideshowTimingOption timing, std::optional<double> minutesAgo) {
        auto& settings = SettingsOf(target);
        settings.SetSelectedOption(PictureSourceOption::Slideshow);
        settings.SetSlideshowTimingOption(timing);
        std::shared_ptr<TestPictureKind> picture;
        if (minutesAgo) {
            picture = std::make_shared<TestPictureKind>(Data::Pictures::PictureType::Local);
            Fill(*picture, MinutesFromNow(-*minutesAgo), MinutesFromNow(-*minutesAgo).addYears(1), false);
        }
        settings.SetCurrentLocalImage(picture);
    }
    std::shared_ptr<FixedUptime> uptime = std::make_shared<FixedUptime>();
    std::atomic<int> asked{0}, disposed{0};
    std::vector<PersonalizationTarget> askedFor;
};

} // namespace

// When one target's step asks its folders for the next picture, and what it
// answers when they have none.
TEST_F(SlideshowTaskTest, TheStepOfATargetChangesItOnlyWhenDueOrForced) {
    struct Case {
        const char* name;
        bool slideshow;
        SlideshowTimingOption timing;
        std::optional<double> pictureMinutesAgo;
        bool force;
        bool expectedResult;
        bool expectedAsked;
    };
    const Case cases[] = {
        {"another source: nothing to do", false, SlideshowTimingOption::FifteenMinutes, {}, true, true, false},
        {"not due yet", true, SlideshowTimingOption::FifteenMinutes, 5.0, false, true, false},
        {"not due but forced", true, SlideshowTimingOption::FifteenMinutes, 5.0, true, false, true},
        {"due: its picture is older than the timing", true, SlideshowTimingOption::FifteenMinutes, 20.0, false, false,
         true},
        {"due with no picture yet, the folders have none",
         true,
         SlideshowTimingOption::OneHour,
         {},
         false,
         false,
         true},
        {"user present, asked by the program: not due", true, SlideshowTimingOption::UserPresent, 600.0, false, true,
         false},
    };
    for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        const auto other = target == PersonalizationTarget::Background ? PersonalizationTarget::Lockscreen
                                                                       : PersonalizationTarget::Background;
        SettingsOf(other).SetSelectedOption(PictureSourceOption::System);
        for (const auto& c : cases) {
            const std::string what = std::string(c.name) +
                                     (target == PersonalizationTarget::Background ? " (background)" : " (lock screen)");
            if (c.slideshow) Show(target, c.timing, c.pictureMinutesAgo);
            else SettingsOf(target).SetSelectedOption(PictureSourceOption::Bing);
            Data::Settings::GeneralSettingsContainer()->SetDataFromBackground(std::nullopt);
            asked = 0;
            disposed = 0;
            askedFor.clear();

            auto task = Task();
            auto step = task->ExecuteAsync(target, c.force);
            EXPECT_EQ(Platform::WaitFor(std::move(step)), c.expectedResult) << what;
            EXPECT_EQ(asked.load(), c.expectedAsked ? 1 : 0) << what;
            if (c.expectedAsked) {
                EXPECT_EQ(askedFor, std::vector<PersonalizationTarget>{target}) << what;
                EXPECT_EQ(disposed.load(), 1) << "the provider is released: " << what;
            }
            // No picture taken: the window has nothing to refresh.
            EXPECT_FALSE(Data::Settings::GeneralSettingsContainer()->DataFromBackground().has_value()) << what;
        }
    }
}

TEST_F(SlideshowTaskTest, AStepForNoTargetIsRefused) {
    auto task = Task();
    Show(PersonalizationTarget::Background, SlideshowTimingOption::FifteenMinutes, {});
    auto step = task->ExecuteAsync(PersonalizationTarget::None, true);
    EXPECT_FALSE(Platform::WaitFor(std::move(step)));
    EXPECT_EQ(asked.load(), 0);
}

// A run started by the user-present or the session registration changes a
// target timed on the user's presence; a time-triggered run leaves it.
TEST_F(SlideshowTaskTest, UserPresentTimingFollowsTheRegistrationThatStartedTheRun) {
    const struct {
        QString registration;
        bool expectedAsked;
    } cases[] = {
        {kSlideshow, false},
        {kSlideshow + QStringLiteral("_UserPresent"), true},
        {kSlideshow + QStringLiteral("_SessionConnected"), true},
    };
    Show(PersonalizationTarget::Lockscreen, SlideshowTimingOption::UserPresent, 600.0);
    background.SetSelectedOption(PictureSourceOption::System);
    for (const auto& c : cases) {
        asked = 0;
        Tasks::Internal::RunningTasks::Clear();
        Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSlideshow(std::nullopt);
        auto instance = std::make_shared<BackgroundTaskInstance>(TaskRunArguments{
            QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask"), c.registration, {}, false});
        std::atomic<bool> completed{false};
        auto subscription = instance->Completed().Subscribe([&] { completed = true; });
        auto task = Task();
        task->Run(instance);
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return completed.load(); })) << c.registration.toStdString();
        EXPECT_EQ(asked.load(), c.expectedAsked ? 1 : 0) << c.registration.toStdString();
        // Due but no picture: Failed; not due: nothing to do, Succeeded.
        EXPECT_EQ(task->Outcome(), c.expectedAsked ? TaskExecutionStatus::Failed : TaskExecutionStatus::Succeeded)
            << c.registration.toStdString();
    }
}

// What the re-registration leaves registered for each state of the settings.
TEST_F(SlideshowTaskTest, TheRegistrationsFollowTheSettings) {
    struct Case {
        const char* name;
        bool slideshow;
        SlideshowTimingOption timing;
        double pictureMinutesAgo;
        std::optional<quint32> expectedInterval; // none: no time trigger
        bool expectedSystemTriggers;
    };
    const Case cases[] = {
        {"no target shows the slideshow: all three go", false, SlideshowTimingOption::OneHour, 10.0, {}, false},
        {"an hour, made 30 minutes ago", true, SlideshowTimingOption::OneHour, 30.0, 30u, true},
        {"due now: the shortest period", true, SlideshowTimingOption::OneHour, 90.0, 15u, true},
        {"user present: never due by time, the time trigger goes",
         true,
         SlideshowTimingOption::UserPresent,
         10.0,
         {},
         true},
    };
    lockscreen.SetSelectedOption(PictureSourceOption::System);
    for (const auto& c : cases) {
        // Left from an earlier state: a time trigger and both system triggers.
        {
            auto old = Task();
            auto& record = old->TaskSettings();
            if (!record.IsRegistred()) record.Register(TimeTrigger{240, false}, std::nullopt);
            record.RegisterWithTrigger(QStringLiteral("UserPresent"),
                                       SystemTrigger{SystemTriggerType::UserPresent, false}, std::nullopt);
            record.RegisterWithTrigger(QStringLiteral("SessionConnected"),
                                       SystemTrigger{SystemTriggerType::SessionConnected, false}, std::nullopt);
            old->SaveTaskSettings();
        }
        if (c.slideshow) Show(PersonalizationTarget::Background, c.timing, c.pictureMinutesAgo);
        else background.SetSelectedOption(PictureSourceOption::Bing);

        auto task = Task();
        auto update = task->ForceInitializeAsync();
        Platform::WaitFor(std::move(update));

        const auto main = Named(kSlideshow);
        ASSERT_EQ(main.size(), c.expectedInterval ? 1u : 0u) << c.name;
        if (c.expectedInterval) {
            EXPECT_EQ(main[0].Trigger, BackgroundTrigger(TimeTrigger{*c.expectedInterval, false})) << c.name;
            EXPECT_EQ(task->TaskSettings().Periodicity, static_cast<std::int32_t>(*c.expectedInterval)) << c.name;
        }
        const auto present = Named(kSlideshow + QStringLiteral("_UserPresent"));
        const auto session = Named(kSlideshow + QStringLiteral("_SessionConnected"));
        EXPECT_EQ(present.size(), c.expectedSystemTriggers ? 1u : 0u) << c.name;
        EXPECT_EQ(session.size(), c.expectedSystemTriggers ? 1u : 0u) << c.name;
        // The record says the same as the host.
        auto stored = Tasks::ABackgroundTask::LoadFromLocalSettings(
            Data::Settings::TasksSettingsContainer()->BackgroundTaskSlideshow());
        ASSERT_TRUE(stored.has_value()) << c.name;
        EXPECT_EQ(stored->Periodicity, c.expectedInterval ? static_cast<std::int32_t>(*c.expectedInterval) : 0)
            << c.name;
    }
}
