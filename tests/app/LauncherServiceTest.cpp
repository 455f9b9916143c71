// The window's start-up after the data migration, over the real settings of
// a temporary home, with the work it starts recorded.
#include <gtest/gtest.h>
#include <optional>

#include "app/services/LauncherService.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "tests/app/ShellFakes.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WarningLog.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Settings;
using Data::Pictures::PictureSourceOption;
using Services::LauncherService;
using Services::NavigationService;

// The replaced actions and the two event handlers write to one log_, so its order shows how steps
// and events follow one another. Comparing the whole list also proves that no other recorded step
// ran.
class LauncherServiceTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // The actions below capture this and are stored process-wide, so they must not outlive the
        // fixture. The guard is made before the first of them is installed and reset in TearDown.
        guard_.emplace();
        auto& a = LauncherService::Actions();
        a.MainDisplaySize = [this]() -> std::optional<QSizeF> {
            log_ << QStringLiteral("MainDisplaySize");
            return mainDisplay_;
        };
        a.DisplaySizeFromUI = [this] {
            log_ << QStringLiteral("DisplaySizeFromUI");
            return uiDisplay_;
        };
        a.UpdateAppLocalCacheIfNeededAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("UpdateAppLocalCache");
            co_return;
        };
        a.RunSlideshowOnceAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("Slideshow");
            co_return;
        };
        // arg() writes the bool as a number, so "InitializeAllTasks 0" in the expected lists means
        // that force was false.
        a.InitializeAllTasksAsync = [this](bool force) -> QCoro::Task<> {
            log_ << QStringLiteral("InitializeAllTasks %1").arg(force);
            co_return;
        };
        a.SyncPicturesAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("Sync");
            co_return;
        };
        // The title is logged and compared, while the message just has to be non-empty, so its
        // wording can change without touching the tests.
        a.ShowMessageAsync = [this](const QString& title, const QString& message) -> QCoro::Task<> {
            log_ << QStringLiteral("Message ") + title;
            EXPECT_FALSE(message.isEmpty());
            co_return;
        };
        // arg() prints doubles in their short form, so a size of 1920.0 by 1080.0 is logged as
        // "1920x1080".
        sizes_ = Data::SettingsEvents::DisplaySizeChanged().Subscribe(
            [this](const Data::DisplaySizeChangedEventArgs& e) {
                log_ << QStringLiteral("DisplaySizeChanged %1x%2").arg(e.Size.width()).arg(e.Size.height());
            });
        previews_ = Data::SettingsEvents::PicturePreviewChanging().Subscribe(
            [this](const Data::Pictures::PicturePreviewChangingEventArgs& e) {
                log_ << QStringLiteral("PreviewChanging %1").arg(e.ForceRefresh);
            });
        service_.emplace(&frame_, QString());
        App::SetNavigationService(&*service_);
    }
    // The subscriptions go first because their handlers write to this object's log_. The service
    // goes before the guard, and the base cleans up last.
    void TearDown() override {
        sizes_.Reset();
        previews_.Reset();
        service_.reset();
        guard_.reset();
        AppDataHomeTest::TearDown();
    }

    // The stored picture sizes both daily sources need for a display.
    static void StoreSizesFor(const QSizeF& display) {
        // The sizes come from the same helpers that choose them for a display, not from fixed
        // numbers. Called with the display in use, the stored sizes fit it; called with another,
        // such as 800x600, they do not, and the launcher has to notice.
        auto* bing = Settings::BingSettingsContainer();
        bing->SetOptimalPictureSize(
            Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(bing->PictureQualityLevelKey(),
                                                                                  display)
                .Size());
        Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(
            Imaging::Providers::WinSpotlightPictureProvider::GetOptimalSize(display));
    }

    // As a coroutine that starts at once, this logs "Migrate" when it is called, before
    // DataMigrationComplete gets the task. The exception stays in the task and comes out where the
    // task is awaited, so the launcher has to deal with it.
    QCoro::Task<> Migration(bool fails) {
        log_ << QStringLiteral("Migrate");
        if (fails) throw Platform::Exception(QStringLiteral("step failed"));
        co_return;
    }

    QStringList log_;
    // Empty unless a test sets it, which stands for a main display that cannot be determined; the
    // launcher then falls back to uiDisplay_.
    std::optional<QSizeF> mainDisplay_;
    QSizeF uiDisplay_{1920, 1080};
    // Declared before service_, which is given a pointer to it, so the frame is destroyed after
    // the service.
    FakeRootFrame frame_;
    std::optional<ShellHooksGuard> guard_;
    std::optional<NavigationService> service_;
    Data::SettingsEvent<const Data::DisplaySizeChangedEventArgs&>::Subscription sizes_;
    Data::SettingsEvent<const Data::Pictures::PicturePreviewChangingEventArgs&>::Subscription previews_;
};

TEST_F(LauncherServiceTest, TheDisplaySizeIsTakenFromTheRightSourceAndAZeroSizeIsNeverStored) {
    struct Case {
        const char* name;
        bool dynamic;
        std::optional<QSizeF> main;
        QSizeF ui;
        QSizeF stored;
        bool changed;
        QSizeF size;
    };
    // With dynamic management off the window's screen counts, so 1920x1080 wins although a main
    // display of 2560x1440 is known. With it on the main display comes first, and the window's
    // screen steps in when there is none. A size with a zero side, 0x0 or 1920x0, differs from the
    // stored 1280x720 and still counts as no change.
    const std::vector<Case> cases{
        {"the window's screen", false, QSizeF(2560, 1440), QSizeF(1920, 1080), QSizeF(1280, 720), true,
         QSizeF(1920, 1080)},
        {"the main display", true, QSizeF(2560, 1440), QSizeF(1920, 1080), QSizeF(1280, 720), true,
         QSizeF(2560, 1440)},
        {"no main display", true, std::nullopt, QSizeF(1920, 1080), QSizeF(1280, 720), true, QSizeF(1920, 1080)},
        {"the same size", false, std::nullopt, QSizeF(1280, 720), QSizeF(1280, 720), false, QSizeF(1280, 720)},
        {"no screen", false, std::nullopt, QSizeF(0, 0), QSizeF(1280, 720), false, QSizeF(0, 0)},
        {"a flat screen", false, std::nullopt, QSizeF(1920, 0), QSizeF(1280, 720), false, QSizeF(1920, 0)},
    };
    auto* general = Settings::GeneralSettingsContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        general->SetHasDynamicDisplayManagement(c.dynamic);
        general->SetDisplaySize(c.stored);
        mainDisplay_ = c.main;
        uiDisplay_ = c.ui;
        const auto result = LauncherService::UpdateDisplayResolutionIfRequired();
        EXPECT_EQ(result.Changed, c.changed);
        EXPECT_EQ(result.Size, c.size);
        // In the two rows with a zero side, result.Size reports what was measured while the
        // setting keeps 1280x720. Changed is what tells whether Size was stored.
        EXPECT_EQ(general->DisplaySize(), c.changed ? c.size : c.stored);
    }
}

TEST_F(LauncherServiceTest, AfterTheMigrationTheSplashGoesAndTheSizesDecideThePostInitializeSteps) {
    struct Case {
        const char* name;
        QSizeF stored;       // display size stored before
        QSizeF sizesStored;  // the display the daily sources' picture sizes were chosen for
        QStringList expected;
    };
    const QSizeF fullHd(1920, 1080);
    // A new display or picture sizes that do not fit are each enough to raise DisplaySizeChanged,
    // which then takes the place of the cache update. In the third row the display is the same as
    // before, and the sizes chosen for 800x600 alone cause the event.
    const std::vector<Case> cases{
        {"nothing changed", fullHd, fullHd, {"DisplaySizeFromUI", "UpdateAppLocalCache", "InitializeAllTasks 0"}},
        {"a new display", QSizeF(1280, 720), fullHd,
         {"DisplaySizeFromUI", "DisplaySizeChanged 1920x1080", "InitializeAllTasks 0"}},
        {"picture sizes of another display", fullHd, QSizeF(800, 600),
         {"DisplaySizeFromUI", "DisplaySizeChanged 1920x1080", "InitializeAllTasks 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Settings::GeneralSettingsContainer()->SetHasDynamicDisplayManagement(false);
        Settings::GeneralSettingsContainer()->SetDisplaySize(c.stored);
        StoreSizesFor(c.sizesStored);
        // A new frame and service for each round, so that the dismiss count is compared with 1 and
        // not with a running total.
        FakeRootFrame frame;
        NavigationService service(&frame, QString());
        App::SetNavigationService(&service);
        const auto resolution = LauncherService::UpdateDisplayResolutionIfRequired();
        QCoro::waitFor(LauncherService::DataMigrationComplete(Migration(false), resolution));
        // The steps after the migration may still be under way when waitFor returns, so the test
        // waits for the last one before it compares the list.
        ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("InitializeAllTasks 0")); }));
        QStringList expected = c.expected;
        // The table leaves "Migrate" out. It belongs at index 1, because the display is measured
        // before Migration is called.
        expected.insert(1, QStringLiteral("Migrate"));
        EXPECT_EQ(log_, expected);
        EXPECT_EQ(frame.DismissCount(), 1);
        EXPECT_TRUE(service.IsDataReady());
    }
}

TEST_F(LauncherServiceTest, AfterTheMigrationADataChangeOfAnotherProcessReachesTheWindow) {
    // With fitting sizes and a resolution passed as unchanged, the start raises no event of its
    // own.
    StoreSizesFor(uiDisplay_);
    QCoro::waitFor(LauncherService::DataMigrationComplete(Migration(false), {false, uiDisplay_}));
    ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("InitializeAllTasks 0")); }));
    log_.clear();
    // The marker is written before the signal because the handler reads it when it runs. Without a
    // marker the change would be taken for a roaming sync and log "Sync" first. The test
    // subscribes to nothing here: listening for data changes is part of what DataMigrationComplete
    // sets up.
    Settings::GeneralSettingsContainer()->SetDataFromBackground(QStringLiteral("RefreshPreview"));
    Platform::AppData::ApplicationData::Current().SignalDataChanged();
    ASSERT_TRUE(WaitUntil([&] { return !log_.isEmpty(); }));
    EXPECT_EQ(log_.first(), QStringLiteral("PreviewChanging 1"));
    EXPECT_FALSE(Settings::GeneralSettingsContainer()->DataFromBackground().has_value());
}

TEST_F(LauncherServiceTest, AFailedMigrationDismissesTheSplashAndSaysSoButStartsNothingThatNeedsTheData) {
    Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1280, 720));
    const auto resolution = LauncherService::UpdateDisplayResolutionIfRequired();
    QCoro::waitFor(LauncherService::DataMigrationComplete(Migration(true), resolution));
    // Gives steps that were queued by mistake a chance to run and show up in the log before it is
    // compared.
    QCoreApplication::processEvents();
    // Dynamic management is left at its default here, so the main display is asked first, has no
    // answer, and the window's screen follows. After "Migrate" comes just the message: no
    // DisplaySizeChanged, although the size did change, and no task initialisation.
    EXPECT_EQ(log_, (QStringList{"MainDisplaySize", "DisplaySizeFromUI", "Migrate",
                                 "Message Your settings could not be updated"}));
    EXPECT_EQ(frame_.DismissCount(), 1);
    // The window still opens what works without the data.
    EXPECT_TRUE(service_->IsDataReady());
    // The display was measured before the migration: its size is kept all the same.
    EXPECT_EQ(Settings::GeneralSettingsContainer()->DisplaySize(), uiDisplay_);
}

TEST_F(LauncherServiceTest, TheSlideshowRunsOnceOnlyForATargetThatShowsItWithoutAPicture) {
    struct Case {
        const char* name;
        PictureSourceOption background;
        PictureSourceOption lockscreen;
        bool slideshow;
    };
    // One of the two targets showing a slideshow is enough, whichever it is, and it runs between
    // the cache update and the task initialisation.
    for (const Case c : {Case{"background", PictureSourceOption::Slideshow, PictureSourceOption::Bing, true},
                         Case{"lock screen", PictureSourceOption::Photo, PictureSourceOption::Slideshow, true},
                         Case{"neither", PictureSourceOption::Bing, PictureSourceOption::WindowsSpotlight, false}}) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Settings::BackgroundSettingsContainer()->SetSelectedOption(c.background);
        Settings::LockscreenSettingsContainer()->SetSelectedOption(c.lockscreen);
        // A size of 0x0 gives no DisplaySizeChanged, so the expected list starts with the cache
        // update.
        QCoro::waitFor(LauncherService::PostInitializeSteps(QSizeF(0, 0)));
        QStringList expected{"UpdateAppLocalCache"};
        if (c.slideshow) expected << "Slideshow";
        expected << "InitializeAllTasks 0";
        EXPECT_EQ(log_, expected);
    }
}

TEST_F(LauncherServiceTest, ADataChangeIsARoamingSyncOrABackgroundMarkerThatIsCleared) {
    struct Case {
        std::optional<QString> marker;
        QStringList expected;
    };
    const QStringList roaming{"Sync", "InitializeAllTasks 0"};
    // The marker is compared without regard to case. An unknown one starts nothing but is cleared
    // all the same, and one made of spaces counts as no marker and leads to the roaming sync.
    const std::vector<Case> cases{
        {QStringLiteral("RefreshPreview"), {"PreviewChanging 1"}},
        {QStringLiteral("refreshpreview"), {"PreviewChanging 1"}},
        {QStringLiteral("REFRESHPREVIEW"), {"PreviewChanging 1"}},
        {QStringLiteral("SomethingElse"), {}},
        {QStringLiteral("  "), roaming},
        {std::nullopt, roaming},
    };
    auto* general = Settings::GeneralSettingsContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker.value_or(QStringLiteral("(none)")).toStdString());
        log_.clear();
        general->SetDataFromBackground(c.marker);
        // The first argument is the sender. The address of the local variable is enough to set
        // this call apart from the one at the end, which passes two nulls.
        QCoro::waitFor(LauncherService::RoamingDataChangedAsync(&general, nullptr));
        EXPECT_EQ(log_, c.expected);
        const bool blank = !c.marker || c.marker->trimmed().isEmpty();
        if (!blank) {
            EXPECT_FALSE(general->DataFromBackground().has_value());
        }
    }
    // Without sender and argument: nothing at all.
    log_.clear();
    general->SetDataFromBackground(QStringLiteral("RefreshPreview"));
    QCoro::waitFor(LauncherService::RoamingDataChangedAsync(nullptr, nullptr));
    EXPECT_TRUE(log_.isEmpty());
    // The ignored call does not use the marker up either, so it is still there for the next real
    // change.
    EXPECT_EQ(general->DataFromBackground(), QStringLiteral("RefreshPreview"));
}

TEST_F(LauncherServiceTest, AQualityKeyNamingNoFormatIsReadAsAutoAndTheStepsAfterTheStartRun) {
    // The real format table, as the window's imaging start-up installs it.
    KeptPictureFactories kept;
    Imaging::Pictures::PictureLoader::InstallDataLoaderFactories();
    auto* bing = Settings::BingSettingsContainer();
    auto& roaming = Platform::AppData::ApplicationData::Current().RoamingSettings();
    Settings::GeneralSettingsContainer()->SetHasDynamicDisplayManagement(false);
    Settings::GeneralSettingsContainer()->SetDisplaySize(uiDisplay_);
    StoreSizesFor(uiDisplay_);
    // Kept in an optional so that the capture can end before the checks at the bottom. It spans
    // all three keys, which is what lets the test count warnings across them.
    std::optional<WarningLog> warnings(std::in_place, "brightmere.data.settings");
    // "uhd" differs from "UHD" in case alone and "1920x1080 " ends in a space, so the lookup has
    // to be exact, with no trimming and no case folding.
    for (const QString& key : {QStringLiteral("8K"), QStringLiteral("uhd"), QStringLiteral("1920x1080 ")}) {
        SCOPED_TRACE(key.toStdString());
        log_.clear();
        // Another version's key, written past the setter.
        roaming.Set(QStringLiteral("BingSettings"), QStringLiteral("PictureQualityLevelKey"), Platform::SettingsValue(key));
        // An ASSERT, since the steps below rest on the key being read as "auto".
        ASSERT_EQ(bing->PictureQualityLevelKey(), QStringLiteral("auto"));
        const auto resolution = LauncherService::UpdateDisplayResolutionIfRequired();
        QCoro::waitFor(LauncherService::DataMigrationComplete(Migration(false), resolution));
        ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("InitializeAllTasks 0")); }))
            << log_.join(u' ').toStdString();
        // The picture sizes were stored before the loop, when none of these keys had been written.
        // Reading a bad key as "auto" asks for the same sizes, so the cache update runs and no
        // DisplaySizeChanged appears.
        EXPECT_EQ(log_, (QStringList{"DisplaySizeFromUI", "Migrate", "UpdateAppLocalCache", "InitializeAllTasks 0"}));
        // Reading changed nothing stored.
        EXPECT_EQ(roaming.Lookup(QStringLiteral("BingSettings"), QStringLiteral("PictureQualityLevelKey")),
                  Platform::SettingsValue(key));
    }
    // Taken out before the reset, because the log is gone after it.
    const QStringList qualityWarnings = warnings->Containing(QStringLiteral("PictureQualityLevelKey"));
    warnings.reset();
    // Said once, naming what was stored.
    ASSERT_EQ(qualityWarnings.size(), 1) << qualityWarnings.join(u'\n').toStdString();
    // Three bad keys, read several times over, give one warning, and it names the first of them.
    EXPECT_TRUE(qualityWarnings.first().contains(QLatin1String("8K")));

    // The user's own choice replaces it.
    bing->SetPictureQualityLevelKey(QStringLiteral("UHD"));
    // "UHD" is accepted where "uhd" was not, so the fallback does not stick once a valid key is
    // set.
    EXPECT_EQ(bing->PictureQualityLevelKey(), QStringLiteral("UHD"));
}

} // namespace
