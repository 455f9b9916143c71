/*
 * Ties one window to the process-wide services. The constructor publishes the object through
 * CurrentApp and runs the start-up steps in a fixed order; OnLaunched and OnActivated then both go
 * through EnsureFrameCreatedAndActivate, which builds the root frame and the navigation service on
 * its first call and reuses them later. Window signals come back as slots or lambdas that pass the
 * work to the navigation service or to telemetry. The destructor takes back what the object
 * published.
 */
#include "app/App.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "app/dialogs/TroubleshootingDialog.h"
#include "app/services/AppWindow.h"
#include "app/services/CurrentApp.h"
#include "app/services/LauncherService.h"
#include "app/services/NavigationService.h"
#include "core/Device/Device.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Store/StoreRequestHelper.h"
#include "tasks/Startup.h"

Q_LOGGING_CATEGORY(lcApp, "brightmere.app", QtInfoMsg)

namespace Quorvel::BrightmereApp {

using Services::ActivationArguments;
using Services::CurrentApp;

// Building the steps runs none of them. All six must be filled, because the constructor calls them
// unchecked and an empty std::function throws std::bad_function_call.
AppStartupSteps AppStartupSteps::Real() {
    AppStartupSteps s;
    s.InitializePrivacy = [] { Data::Settings::GeneralSettingsContainer()->InitializePrivacy(); };
    s.ApplyPrivacyMode = [] {
        // The mode is read when the step runs, not when the steps are built, so it sees what
        // InitializePrivacy left in the settings.
        Core::Telemetry::SetPrivacyMode(Data::Settings::GeneralSettingsContainer()->PrivacyMode());
    };
    s.InitializeTelemetry = [] { Core::Telemetry::Initialize(Core::Enums::TelemetrySource::Application, QString()); };
    s.DataStartup = [] { Data::Startup::Initialize(); };
    s.ImagingStartup = [] { Imaging::Startup::Initialize(); };
    s.TasksStartup = [] { Tasks::Startup::Initialize(); };
    return s;
}

namespace {
// What the settings stores report about themselves (a damaged file set aside,
// a store that cannot be written) is said in the window, where the user can
// mend it; the failures of data-changed handlers stay in the log.
void SayStoreProblems() {
    Platform::AppData::ApplicationData::SetReportHandler([](const Platform::Exception& incident) {
        const auto& data = incident.GetData();
        // A key the incident does not carry comes out as an empty string, which the tests below
        // rely on.
        const auto text = [&](const char* key) { return data.value(QLatin1String(key)).value_or(QVariant()).toString(); };
        const QString path = text("Path"), reason = text("Reason"), movedTo = text("MovedTo");
        if (path.isEmpty()) return;
        using Core::Resources::LocalizedStrings;
        // MovedTo picks the text: with Path, Reason and MovedTo the reset message gets three
        // arguments; with MovedTo empty the not-saved message gets two.
        const bool reset = !movedTo.isEmpty();
        const QString title = LocalizedStrings::Get(reset ? QStringLiteral("SettingsReset/Title")
                                                          : QStringLiteral("SettingsNotSaved/Title"));
        const QString message = reset
                                    ? LocalizedStrings::Get(QStringLiteral("SettingsReset/Message"), {path, reason, movedTo})
                                    : LocalizedStrings::Get(QStringLiteral("SettingsNotSaved/Message"), {path, reason});
        // Reports may come from any thread and before the window has its dialogs.
        QMetaObject::invokeMethod(
            qApp,
            [title, message] {
                // Runs later on the application object's thread, so the lambda holds finished
                // strings by value; the incident is only a reference lent to the handler.
                Core::Threading::FireAndForget(Core::Helpers::UIHelper::ShowMessageAsync(title, message),
                                               Core::Enums::ExceptionCode::DME004, QStringLiteral("App.StoreProblem"));
            },
            Qt::QueuedConnection);
    });
}
} // namespace

// Made at first use, so hooks can be set before an App exists. InstallShowMessageAction is read in
// the constructor and CreateThemeService at the first activation; set later than that, they have
// no effect.
AppHooks& App::Hooks() {
    static AppHooks hooks;
    return hooks;
}

// The window is kept by reference and must outlive this object, as Program::Main ensures by
// declaring it first.
App::App(Services::IAppWindow& window, AppStartupSteps steps, QObject* parent) : QObject(parent), window_(window) {
    CurrentApp::SetInstance(this);
    // The dialog's links to a menu page take the navigation service's road
    // once there is one, the window's frame before.
    Dialogs::TroubleshootingDialog::OpenMenuPage = [](const QString& key) {
        // Looked up at each call instead of captured, because the navigation service is made only
        // at the first activation.
        if (auto* navigation = CurrentApp::Navigation())
            navigation->TrySelectPage(key);
        else
            Dialogs::TroubleshootingDialog::OpenMenuPageInFrame(key);
    };
    // Once for the life of the process.
    connect(&window_, &Services::IAppWindow::Suspending, this, &App::OnSuspending);
    // Installed ahead of InitializePrivacy, the first step here to reach for the settings, so that
    // a problem found there already has a handler.
    SayStoreProblems();
    steps.InitializePrivacy();
    steps.ApplyPrivacyMode();
    // Every report that passes the privacy gate, by name, to the Store's
    // engagement logger where the device has one.
    storeLogger_ = Core::Telemetry::CustomEventLogged().Subscribe([](const Core::TelemetryEventArgs& e) {
        if (auto logger = Platform::Store::StoreServicesCustomEventLogger::GetDefault()) logger->Log(e.Name);
    });
    // Comes after the privacy mode and the Store subscription, so that events raised while
    // telemetry initializes meet both.
    steps.InitializeTelemetry();
    if (Hooks().InstallShowMessageAction) {
        Hooks().InstallShowMessageAction();
    } else {
        // Without the window's message dialogs the message goes to the log.
        Core::Helpers::UIHelper::SetShowMessageAction([](const QString& title, const QString& message) -> QCoro::Task<> {
            // Nothing is awaited here, so the two references are used up before the caller's
            // strings can go.
            qCWarning(lcApp).noquote() << title << "-" << message;
            co_return;
        });
    }
    Core::Device::DisplaySizeFromUIAction = [w = &window_] { return w->ScreenPixelSize(); };
    steps.DataStartup();
    steps.ImagingStartup();
    steps.TasksStartup();
}

// CurrentApp is cleared only where it still points at this object's own instance and service, so a
// successor that has already published itself stays. The body runs before the members are
// destroyed, so navigation_ is still alive when it is compared and withdrawn.
App::~App() {
    // The window this asked goes with it: later readers get no size, not a dangling window.
    Core::Device::DisplaySizeFromUIAction = nullptr;
    if (CurrentApp::Navigation() == navigation_.get()) CurrentApp::SetNavigation(nullptr);
    if (CurrentApp::Instance() == this) CurrentApp::SetInstance(nullptr);
}

App* App::Current() { return CurrentApp::Instance(); }
Services::NavigationService* App::NavigationService() { return CurrentApp::Navigation(); }
// Publishes the pointer without taking ownership; the service made here belongs to navigation_.
void App::SetNavigationService(Services::NavigationService* service) { CurrentApp::SetNavigation(service); }

void App::OnLaunched(const ActivationArguments& args) { EnsureFrameCreatedAndActivate(args.PrelaunchActivated, args); }

// Passes false whatever args.PrelaunchActivated says, so this road goes on to show the window.
void App::OnActivated(const ActivationArguments& args) { EnsureFrameCreatedAndActivate(false, args); }

// A prelaunch followed by a launch shows the two halves: the first call builds the frame and
// services and returns before Activate, the second finds frameCreated_ set, skips the building and
// shows the window.
void App::EnsureFrameCreatedAndActivate(bool prelaunch, const ActivationArguments& args) {
    // Set on each call, so a real launch after a prelaunch clears the mark.
    Core::Telemetry::SetIsPreLaunched(prelaunch);
    if (!frameCreated_) {
        // Never reset: a second pass would connect each window signal again and handle it twice.
        frameCreated_ = true;
        rootFrame_ = window_.CreateRootFrame();
        connect(&window_, &Services::IAppWindow::NavigationFailed, this, &App::OnNavigationFailed);
        connect(&window_, &Services::IAppWindow::BackRequested, this, [this] {
            if (!navigation_) return;
            // Held by a shared pointer that travels with the task: this lambda returns while the
            // task may still be waiting, and a local would be gone by then.
            auto request = std::make_shared<Services::BackRequestedEventArgs>();
            Core::Threading::FireAndForget(navigation_->App_BackRequested(*request), Core::Enums::ExceptionCode::TIH005,
                                           QStringLiteral("App.BackRequested"), {}, request);
        });
        connect(&window_, &Services::IAppWindow::VisibilityChanged, this, [this](bool visible) {
            if (navigation_) navigation_->App_VisibilityChanged(visible);
        });
        if (Hooks().CreateThemeService) Hooks().CreateThemeService(rootFrame_);
        // Stays null for a toast or protocol start, whose argument goes through the switch below
        // instead.
        const QString launchArgument =
            args.ActivationKind == ActivationArguments::Kind::Launch ? args.Arguments : QString();
        navigation_ = std::make_unique<Services::NavigationService>(rootFrame_, launchArgument);
        SetNavigationService(navigation_.get());
        Services::LauncherService::InitializeApp();
    }
    if (prelaunch) return;
    // Toast and protocol actions run before the window is activated, a launch's page is selected
    // after it.
    switch (args.ActivationKind) {
    case ActivationArguments::Kind::Toast: navigation_->ExecuteToastAction(args.ToastArgument); break;
    case ActivationArguments::Kind::Protocol: navigation_->ExecuteProtocolAction(args.Uri); break;
    case ActivationArguments::Kind::Launch: break;
    }
    window_.Activate();
    // The test is for null, not empty: a launch with an empty but non-null argument still reaches
    // TrySelectPage.
    if (args.ActivationKind == ActivationArguments::Kind::Launch && !args.Arguments.isNull())
        navigation_->TrySelectPage(args.Arguments);
}

void App::OnSuspending() {
    // Suspending is connected in the constructor, so it can arrive before the first activation has
    // made a navigation service.
    if (navigation_ && navigation_->RootFrame()) navigation_->RootFrame()->SendTelemetryDataOfCurrentView();
}

void App::OnNavigationFailed(const QString& pageType) {
    // Reported instead of ending the process: the shell stays where it was.
    Core::Telemetry::TrackException(Platform::Exception(QStringLiteral("Failed to load Page ") + pageType),
                                    Core::Enums::ExceptionCode::TIH005, QStringLiteral("App.OnNavigationFailed"));
}

} // namespace Quorvel::BrightmereApp
