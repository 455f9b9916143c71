#include <QSignalSpy>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "OnlinePictureSupport.h"
#include "app/pages/target/TargetViewModel.h"
#include "data/Settings.h"
#include "imaging/Startup.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using ViewModels::TargetViewModel;

namespace {

const QString k1080 = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");

// Records the task registrations instead of reaching the task host.
class ActionsViewModel : public TargetViewModel {
public:
    explicit ActionsViewModel(PersonalizationTarget target) : TargetViewModel(target) {}
    int syncRegistrations = 0;

protected:
    void StartSyncRegistration() override { ++syncRegistrations; }
    void StartSlideshowRegistration() override {}
};

// The apply-now road of a target page: the loopback archive, the real
// provider and fitting, and a desktop that records what it was handed.
class TargetActionsTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        Imaging::Startup::Initialize();
        auto* bing = Data::Settings::BingSettingsContainer();
        bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
        desktop_ = std::make_shared<RecordingWallpaperBackend>();
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop_);
    }
    void TearDown() override {
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        OnlinePictureTest::TearDown();
    }
    void ServeArchive() {
        server_.Route("GET", "/HPImageArchive.aspx",
                      FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump())));
    }
    std::shared_ptr<RecordingWallpaperBackend> desktop_;
};

TEST_F(TargetActionsTest, ApplyNowSetsTheArchivePictureAndShowsItsDescription) {
    ServeArchive();
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    ActionsViewModel vm(PersonalizationTarget::Background);
    QSignalSpy busy(&vm, &TargetViewModel::isUpdatingChanged);
    // With the user's own photo there is no online source: nothing runs, the task is still registered.
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(vm.syncRegistrations, 1);
    EXPECT_TRUE(desktop_->calls.empty());

    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel daily(PersonalizationTarget::Background);
    Platform::WaitFor(daily.PictureUpdateAction(true));
    ASSERT_EQ(desktop_->calls.size(), 1u);
    EXPECT_TRUE(desktop_->calls[0].file.endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(daily.DailyCopyright().contains(QStringLiteral("Lights on the water")));
    EXPECT_FALSE(daily.IsUpdating());
    EXPECT_TRUE(daily.ActionFailure().isEmpty());
    EXPECT_EQ(daily.syncRegistrations, 1);
}

TEST_F(TargetActionsTest, AFailedApplyIsShownAndLeavesNothingBusy) {
    server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(500));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel vm(PersonalizationTarget::Background);
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_TRUE(desktop_->calls.empty());
    EXPECT_FALSE(vm.ActionFailure().isEmpty());
    EXPECT_FALSE(vm.IsUpdating());
    EXPECT_EQ(vm.syncRegistrations, 1);

    // A desktop that refuses the picture is a failure too.
    ServeArchive();
    desktop_->answer = false;
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_EQ(desktop_->calls.size(), 1u);
    EXPECT_FALSE(vm.ActionFailure().isEmpty());
    desktop_->answer = true;
    Platform::WaitFor(vm.PictureUpdateAction(true));
    EXPECT_TRUE(vm.ActionFailure().isEmpty());
}

TEST_F(TargetActionsTest, QuickPressesQueueOneUpdateAndDropTheRest) {
    // The archive's answer is held until the test lets it go.
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    server_.RouteHandler("GET", "/HPImageArchive.aspx", [&](const RecordedRequest&) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return open; });
        return FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump()));
    });
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    ActionsViewModel vm(PersonalizationTarget::Background);
    auto first = vm.PictureUpdateAction(true);
    ASSERT_TRUE(WaitUntil([&] { return !server_.RequestsTo("/HPImageArchive.aspx").empty(); }));
    EXPECT_TRUE(vm.IsUpdating());
    auto second = vm.PictureUpdateAction(true); // waits for the first
    auto third = vm.PictureUpdateAction(true);  // dropped: one is waiting already
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    released.notify_all();
    Platform::WaitFor(std::move(first));
    Platform::WaitFor(std::move(second));
    Platform::WaitFor(std::move(third));
    EXPECT_EQ(desktop_->calls.size(), 2u);
    EXPECT_FALSE(vm.IsUpdating());
    EXPECT_EQ(vm.syncRegistrations, 2);
    // The first holder waited for the waiting one before it let go.
    auto* delay = dynamic_cast<Platform::FakeDelay*>(Platform::Delay::Current().get());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->Waits(), std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
}

} // namespace
