#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/services/ActivationArguments.h"
#include "app/base/IRootFrame.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp {

namespace Services {
class NavigationService;
class IAppWindow;
} // namespace Services

// The steps of the application object's construction, in their order. Each
// does the real work unless a test puts its own.
struct AppStartupSteps {
    std::function<void()> InitializePrivacy;   // the privacy setting's first value
    std::function<void()> ApplyPrivacyMode;    // the stored privacy mode to the reports
    std::function<void()> InitializeTelemetry; // reports of the window process
    std::function<void()> DataStartup;
    std::function<void()> ImagingStartup;
    std::function<void()> TasksStartup;
    static AppStartupSteps Real();
};

// What the application object hands to services built elsewhere.
struct AppHooks {
    // Makes the theme service over the root frame (the theme's owner sets it).
    std::function<void(IRootFrame*)> CreateThemeService;
    // Gives the core layer the window's message box (Core::Helpers::UIHelper).
    std::function<void()> InstallShowMessageAction;
};

// The window process's application object: its start-up order, every launch
// and activation, the suspension, and its navigation service.
class App : public QObject {
    Q_OBJECT
public:
    explicit App(Services::IAppWindow& window, AppStartupSteps steps = AppStartupSteps::Real(),
                 QObject* parent = nullptr);
    ~App() override;

    static App* Current();
    static Services::NavigationService* NavigationService();
    static void SetNavigationService(Services::NavigationService* service);
    static AppHooks& Hooks();

    // A launch: the program's icon or a pinned page's launcher.
    void OnLaunched(const Services::ActivationArguments& args);
    // Any other activation: a notification's action, a link.
    void OnActivated(const Services::ActivationArguments& args);
    // The one activation road.
    void EnsureFrameCreatedAndActivate(bool prelaunch, const Services::ActivationArguments& args);
    // The window went away: the shown pages send their usage data.
    void OnSuspending();
    // A page could not be made: reported, the window goes on.
    void OnNavigationFailed(const QString& pageType);

    IRootFrame* RootFrame() const { return rootFrame_; }

private:
    Services::IAppWindow& window_;
    IRootFrame* rootFrame_ = nullptr;
    std::unique_ptr<Services::NavigationService> navigation_;
    bool frameCreated_ = false;
    Platform::Event<const Core::TelemetryEventArgs&>::Subscription storeLogger_;
};

} // namespace Quorvel::BrightmereApp
