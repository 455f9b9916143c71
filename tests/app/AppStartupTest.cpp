// The application object's start-up order and its activation road, with its
// steps, its window and the migration recorded.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "core/Device/Device.h"
#include "core/Helpers/UIHelper.h"
#include "data/Settings.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Services::ActivationArguments;
using Services::LauncherService;

// Runs a real App on a fake window and collects what happens in log_, so that a test can compare
// whole sequences. The hooks and launcher actions are replaced, while the six start-up steps stay
// real and are only recorded. A test calls Start first and then sends activations.
class AppStartupTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // The guard's lifetime encloses the hook changes below and also the app and window that
        // Start creates.
        guard_.emplace();
        App::Hooks().CreateThemeService = [this](IRootFrame*) { log_ << QStringLiteral("ThemeService"); };
        App::Hooks().InstallShowMessageAction = [this] { log_ << QStringLiteral("InstallShowMessageAction"); };
        // Taken by reference, since changes to a copy would not reach the launcher service.
        auto& a = LauncherService::Actions();
        // The migration waits for the test to let it end.
        a.MigrateAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("Migrate");
            auto wait = migration_->Wait(std::chrono::milliseconds(0));
            co_await std::move(wait);
            log_ << QStringLiteral("Migrated");
        };
        a.DisplaySizeFromUI = [this] {
            log_ << QStringLiteral("DisplaySize");
            return QSizeF(1920, 1080);
        };
        a.MainDisplaySize = [] { return std::optional<QSizeF>(); };
        // These two finish at once and log nothing, so they are absent from the expected
        // sequences.
        a.UpdateAppLocalCacheIfNeededAsync = []() -> QCoro::Task<> { co_return; };
        a.RunSlideshowOnceAsync = []() -> QCoro::Task<> { co_return; };
        a.InitializeAllTasksAsync = [this](bool) -> QCoro::Task<> {
            log_ << QStringLiteral("InitializeAllTasks");
            co_return;
        };
    }
    void TearDown() override {
        // The reverse of the order of creation: the app was built on the window and has to go
        // first.
        app_.reset();
        window_.reset();
        guard_.reset();
        AppDataHomeTest::TearDown();
    }

    // Each real step, recorded as it runs.
    AppStartupSteps Recorded() {
        // Wraps the real steps instead of replacing them, so data, imaging and tasks do start. The
        // name is logged before the work, which leaves a step that throws as the last entry.
        const AppStartupSteps real = AppStartupSteps::Real();
        // The name is kept as a bare pointer, which holds because the callers below pass string
        // literals.
        auto step = [this](const char* name, std::function<void()> work) {
            return [this, name, work] {
                log_ << QLatin1String(name);
                work();
            };
        };
        // The steps are filled in by position, so the order here has to follow that of
        // AppStartupSteps.
        return {step("InitializePrivacy", real.InitializePrivacy),     step("ApplyPrivacyMode", real.ApplyPrivacyMode),
                step("InitializeTelemetry", real.InitializeTelemetry), step("DataStartup", real.DataStartup),
                step("ImagingStartup", real.ImagingStartup),           step("TasksStartup", real.TasksStartup)};
    }
    // Constructing the app already runs the start-up steps. Tests that look at an activation alone
    // therefore clear log_ afterwards.
    App& Start() {
        window_.emplace(log_);
        app_.emplace(*window_, Recorded());
        return *app_;
    }

    // The window writes its own entries here too, such as CreateRootFrame and Activate, so the
    // list is declared ahead of it and outlives it.
    QStringList log_;
    std::shared_ptr<GatedDelay> migration_ = std::make_shared<GatedDelay>();
    std::optional<ShellHooksGuard> guard_;
    std::optional<FakeAppWindow> window_;
    std::optional<App> app_;
};

TEST_F(AppStartupTest, TheConstructorRunsItsStepsInOrderAndInstallsTheWindowsCallbacks) {
    // Cleared first, so that the assertion below proves this constructor installed the callback
    // and did not find one from an earlier test.
    Core::Device::DisplaySizeFromUIAction = nullptr;
    Start();
    EXPECT_EQ(log_, (QStringList{"InitializePrivacy", "ApplyPrivacyMode", "InitializeTelemetry",
                                 "InstallShowMessageAction", "DataStartup", "ImagingStartup", "TasksStartup"}));
    ASSERT_TRUE(Core::Device::DisplaySizeFromUIAction);
    // The size changes after construction, so the callback passes only if it asks the window when
    // called.
    window_->screen = QSizeF(3840, 2160);
    EXPECT_EQ(Core::Device::DisplaySizeFromUIAction(), QSizeF(3840, 2160));
    EXPECT_EQ(App::Current(), &*app_);
    EXPECT_EQ(App::NavigationService(), nullptr); // until the first activation
}

TEST_F(AppStartupTest, TheWindowsCallbacksGoWithTheApp) {
    Start();
    app_.reset();
    window_.reset();
    EXPECT_FALSE(Core::Device::DisplaySizeFromUIAction) << "it would ask the window that is gone";
    // With no callback installed, the size falls back to 0 by 0.
    EXPECT_EQ(Core::Device::DisplaySizeFromUI(), QSizeF(0, 0));
    EXPECT_EQ(App::Current(), nullptr);
}

TEST_F(AppStartupTest, TheFirstActivationMakesTheFrameMeasuresTheDisplayAndStartsTheMigration) {
    App& app = Start();
    RaisedEvents events;
    // Drops the start-up steps, leaving the activation's own entries.
    log_.clear();
    app.OnLaunched(ActivationArguments::Launch(QStringLiteral("m_bing")));
    // Activate follows Migrate with no Migrated between them: the window is shown while the
    // migration is still held.
    EXPECT_EQ(log_, (QStringList{"CreateRootFrame", "ThemeService", "DisplaySize", "Migrate", "Activate"}));
    ASSERT_NE(App::NavigationService(), nullptr);
    EXPECT_EQ(App::NavigationService()->LaunchArgument(), QStringLiteral("m_bing"));
    EXPECT_EQ(App::NavigationService()->RootFrame(), &window_->frame);
    // The shell is loaded, the migration not done: the page waits, the splash stays.
    window_->frame.SetInitialized();
    // Gives queued work its chance to run; without this the empty list would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->frame.Calls().isEmpty());

    migration_->Open();
    ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("InitializeAllTasks")); }))
        << log_.join(u',').toStdString() << " " << events.Names().join(u',').toStdString();
    // Index 4 is the Activate that ended the earlier list, so the two checks join without a gap.
    EXPECT_EQ(log_.mid(4), (QStringList{"Activate", "Migrated", "InitializeAllTasks"}));
    ASSERT_TRUE(WaitUntil([&] { return window_->frame.Calls().size() == 2; }));
    // The splash goes first, then the page named by the launch is selected. Both needed the loaded
    // shell and the finished migration.
    EXPECT_EQ(window_->frame.Calls(), (QStringList{"DismissSplashScreen", "TrySelectPage m_bing"}));
}

// The launch without an argument adds no route, so the one expected entry comes from the dialog's
// link, which is routed like a tile.
TEST_F(AppStartupTest, TheTroubleshootingDialogsMenuLinksGoThroughTheNavigationService) {
    App& app = Start();
    app.OnLaunched(ActivationArguments::Launch(QString()));
    Dialogs::TroubleshootingDialog::OpenMenuPage(QStringLiteral("m_network"));
    EXPECT_EQ(App::NavigationService()->Routes(), QStringList{"tile m_network"});
}

TEST_F(AppStartupTest, APrelaunchMakesTheFrameOnlyAndTheNextLaunchShowsTheWindow) {
    App& app = Start();
    log_.clear();
    app.OnLaunched(ActivationArguments::Launch(QString(), true));
    EXPECT_TRUE(Core::Telemetry::IsPreLaunched());
    // No Activate here: a prelaunch prepares the frame and starts the migration but leaves the
    // window hidden.
    EXPECT_EQ(log_, (QStringList{"CreateRootFrame", "ThemeService", "DisplaySize", "Migrate"}));

    app.OnLaunched(ActivationArguments::Launch(QStringLiteral("m_network")));
    EXPECT_FALSE(Core::Telemetry::IsPreLaunched());
    // The second launch must reuse the frame the prelaunch made.
    EXPECT_EQ(log_.count(QStringLiteral("CreateRootFrame")), 1);
    EXPECT_EQ(log_.last(), QStringLiteral("Activate"));
    // The navigation service was made by the prelaunch, without this launch's argument.
    EXPECT_TRUE(App::NavigationService()->LaunchArgument().isNull());
    EXPECT_EQ(App::NavigationService()->Routes(), QStringList{"tile m_network"});
}

TEST_F(AppStartupTest, EachActivationTakesItsRouteAndShowsTheWindow) {
    struct Case {
        ActivationArguments activation;
        QString route;
    };
    const std::vector<Case> cases{
        {ActivationArguments::Toast(QStringLiteral("daily-bing")), "toast daily-bing"},
        {ActivationArguments::Protocol(QUrl(QStringLiteral("brightmere://support?id=1"))), "protocol SUPPORT"},
        {ActivationArguments::Launch(QStringLiteral("m_about")), "tile m_about"},
        {ActivationArguments::Launch(), ""},
    };
    App& app = Start();
    // A first activation outside the table creates the frame, so that the rows below log Activate
    // alone.
    app.OnActivated(ActivationArguments::Toast(QStringLiteral("app-issues")));
    // A notification's activation gives the navigation service no launch argument.
    EXPECT_TRUE(App::NavigationService()->LaunchArgument().isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.toStdString());
        log_.clear();
        // Routes pile up over the activations; those past this length belong to the current row.
        const qsizetype before = App::NavigationService()->Routes().size();
        // Launches enter through OnLaunched, the other kinds through OnActivated.
        if (c.activation.ActivationKind == ActivationArguments::Kind::Launch) app.OnLaunched(c.activation);
        else app.OnActivated(c.activation);
        EXPECT_EQ(log_, QStringList{"Activate"});
        const QStringList routes = App::NavigationService()->Routes().mid(before);
        EXPECT_EQ(routes, c.route.isEmpty() ? QStringList() : QStringList{c.route});
    }
}

TEST_F(AppStartupTest, OneSuspensionSendsTheShownPagesUsageOnce) {
    App& app = Start();
    app.OnLaunched(ActivationArguments::Launch());
    Q_EMIT window_->Suspending();
    // Counted, not just looked for: a second handler answering the same signal would show as 2.
    EXPECT_EQ(window_->frame.Calls().count(QStringLiteral("SendTelemetryDataOfCurrentView")), 1);
}

TEST_F(AppStartupTest, TheBackKeysAndTheVisibilityOfTheWindowReachTheNavigationService) {
    App& app = Start();
    app.OnLaunched(ActivationArguments::Launch());
    window_->frame.SetInitialized();
    window_->frame.SetCanGoBack(true);
    migration_->Open();
    // The back request is sent once the data is ready, so its outcome does not depend on how far
    // the start-up has come.
    ASSERT_TRUE(WaitUntil([&] { return App::NavigationService()->IsDataReady(); }));
    Q_EMIT window_->BackRequested();
    ASSERT_TRUE(WaitUntil([&] { return window_->frame.Calls().contains(QStringLiteral("GoBack")); }));
    Q_EMIT window_->VisibilityChanged(true);
    EXPECT_TRUE(App::NavigationService()->HasBeenVisible());
}

TEST_F(AppStartupTest, AFailedPageIsReportedAndTheWindowGoesOn) {
    App& app = Start();
    RaisedEvents events;
    Q_EMIT window_->NavigationFailed(QStringLiteral("PicturePage")); // before the frame: not connected yet
    app.OnLaunched(ActivationArguments::Launch());
    Q_EMIT window_->NavigationFailed(QStringLiteral("PicturePage"));
    // Two signals but one report: the count fails if the early signal is heard, and also if the
    // later one is connected twice.
    EXPECT_EQ(events.Names().count(QStringLiteral("Exception_TIH005")), 1);
}

} // namespace
