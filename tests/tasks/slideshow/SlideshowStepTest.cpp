#include <QDir>
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tasks/Internal/RunningTasks.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Core::Storage::FolderMap;
using Data::Pictures::PictureSourceOption;
using Platform::Wallpaper::GSettingsBackend;
using Platform::Wallpaper::UserProfilePersonalizationSettings;

// A user's slideshow run by its time trigger through the run road: two
// folders of real JPEGs, fitted by the imaging pipeline and set through
// GNOME's settings (GLib's key-file back end in the temporary home).
class SlideshowStepTest : public PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        UserProfilePersonalizationSettings::SetBackend(
            std::make_shared<GSettingsBackend>(GSettingsBackend::Family::Gnome));
        Tasks::Internal::RunningTasks::Clear();
    }
    void TearDown() override {
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        PictureFilesTest::TearDown();
    }
    static QString Shown() { return GnomeDesktop::ShownBackground(); }
    GnomeDesktop desktop_;
    // One run of the time trigger; its outcome.
    static Tasks::Enums::TaskExecutionStatus RunOnce() {
        Tasks::Internal::RunningTasks::Clear();
        Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSlideshow(std::nullopt);
        auto instance = std::make_shared<Platform::Tasks::BackgroundTaskInstance>(
            Platform::Tasks::TaskRunArguments{QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask"),
                                              QStringLiteral("SlideshowBackgroundTask"),
                                              {},
                                              false});
        std::atomic<bool> completed{false};
        auto subscription = instance->Completed().Subscribe([&] { completed = true; });
        auto task = std::make_shared<Tasks::Internal::SlideshowBackgroundTask>();
        task->Run(instance);
        EXPECT_TRUE(WaitUntil([&] { return completed.load(); }, 60000));
        return task->Outcome();
    }
};

TEST_F(SlideshowStepTest, EachDueRunShowsTheNextFileUprightAndFitted) {
    // A plain photo and one stored on its side with orientation 6 (turn
    // clockwise to view): quarters of 60 x 40 pixels that show upright as
    // 40 x 60 with blue top left, red top right, white bottom left, green
    // bottom right.
    FolderMap map;
    const QString home = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("../"));
    for (const char* name : {"Holidays", "Garden"}) {
        const QString folder = QDir(home).absoluteFilePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        map.insert(QStringLiteral("$v1-") + folder, folder);
    }
    Write(Solid(64, 48, {200, 40, 40}), QDir(home).absoluteFilePath(QStringLiteral("Holidays/beach.jpg")),
          Format::Jpeg);
    Write(Quarters(60, 40), QDir(home).absoluteFilePath(QStringLiteral("Garden/rose.jpg")), Format::Jpeg, 6);
    auto* background = Data::Settings::BackgroundSettingsContainer();
    background->SetSlideshowDirectories(map);
    background->SetSelectedOption(PictureSourceOption::Slideshow);
    Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(320, 180));

    EXPECT_EQ(RunOnce(), Tasks::Enums::TaskExecutionStatus::Succeeded);
    const QString first = Shown();
    ASSERT_FALSE(first.isEmpty());
    const auto firstImage = Read(first);
    EXPECT_EQ(firstImage.width(), 320);
    EXPECT_EQ(firstImage.height(), 180);
    const QString firstFile = background->CurrentLocalImage()->FileName();
    EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->DataFromBackground(), QStringLiteral("RefreshPreview"));

    // The next change is due when the picture is older than the timing: make it so.
    background->SetSlideshowTimingOption(Data::Enums::SlideshowTimingOption::FifteenMinutes);
    background->SetDelayUpdateExpireDate(std::nullopt);
    auto clock = std::make_shared<Platform::ManualClock>(Platform::Clock::Now().addSecs(3600));
    Platform::Clock::Set(clock);

    EXPECT_EQ(RunOnce(), Tasks::Enums::TaskExecutionStatus::Succeeded);
    Platform::Clock::Set(nullptr);
    const QString secondFile = background->CurrentLocalImage()->FileName();
    EXPECT_NE(secondFile, firstFile) << "the next step takes another file";
    const auto secondImage = Read(Shown());
    EXPECT_EQ(secondImage.width(), 320);
    EXPECT_EQ(secondImage.height(), 180);

    // The rose upright and filling 320 x 180 (its middle rows), whichever of
    // the two came first; shown as stored, red would be top left.
    const bool roseFirst = firstFile.contains(QStringLiteral("rose"));
    const auto& rose = roseFirst ? firstImage : secondImage;
    const auto& beach = roseFirst ? secondImage : firstImage;
    EXPECT_TRUE(Near(Average(rose, 40, 20, 60, 40), {0, 0, 255}, 30)) << ToString(Average(rose, 40, 20, 60, 40));
    EXPECT_TRUE(Near(Average(rose, 220, 20, 60, 40), {255, 0, 0}, 30));
    EXPECT_TRUE(Near(Average(rose, 40, 120, 60, 40), {255, 255, 255}, 30));
    EXPECT_TRUE(Near(Average(rose, 220, 120, 60, 40), {0, 255, 0}, 30));
    EXPECT_TRUE(Near(Average(beach, 150, 80, 20, 20), {200, 40, 40}, 16));
}

} // namespace
