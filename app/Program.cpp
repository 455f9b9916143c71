#include "app/Program.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include "BuildConfig.h"
#include "app/App.h"
#include "app/services/AppUpdateManagement.h"
#include "app/services/ApplicationBus.h"
#include "app/services/NavigationService.h"
#include "app/services/QmlAppWindow.h"
#include "app/helpers/UIHelper.h"
#include "app/shell/ShellStandIns.h"
#include "app/theme/ThemeService.h"
#include "app/theme/WindowLook.h"
#include "platform/AppData/ApplicationData.h"

Q_LOGGING_CATEGORY(lcProgram, "brightmere.app.program", QtInfoMsg)

namespace Quorvel::BrightmereApp {

using Services::ActivationArguments;
using Services::ApplicationBus;

int Program::Main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brightmere"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::AppVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvel.Brightmere"));
    Themes::PrepareWindowLook();
    // The window opens whatever state the settings are in, and says what is wrong.
    Platform::AppData::ApplicationData::SetGoOnWithoutWritableStores(true);
    // The window's parts that App builds through its hooks.
    App::Hooks().InstallShowMessageAction = [] { Helpers::UIHelper::InstallCoreMessageAction(); };
    App::Hooks().CreateThemeService = [](IRootFrame* rootFrame) {
        auto* theme = new Infrastructure::ThemeService(rootFrame, qApp);
        Shell::StandIns::IsHighContrast = [theme] { return theme->IsHighContrast(); };
        Services::NavigationService::Hooks().RefreshThemeStyle = [theme] { theme->RefreshThemeStyle(); };
    };
    Services::NavigationService::Hooks().CheckUpdatesAvailabilityAsync = [](bool force, bool second) -> QCoro::Task<> {
        co_await Services::AppUpdateManagement::Current().CheckUpdatesAvailabilityAsync(force, second);
    };

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ActivationArguments activation = ActivationArguments::FromCommandLine(arguments);

    ApplicationBus bus;
    ApplicationBus::Claim claim = bus.ClaimName();
    if (claim == ApplicationBus::Claim::Taken) {
        // Started by the session bus while another already serves: nothing to hand over.
        if (activation.PrelaunchActivated) return 0;
        if (bus.HandOver(activation)) return 0;
        // The other one may have been on its way out: this one serves then.
        claim = bus.ClaimName();
        if (claim == ApplicationBus::Claim::Taken) {
            qCCritical(lcProgram) << "Brightmere is already running but did not take the request.";
            return 1;
        }
    }
    switch (claim) {
    case ApplicationBus::Claim::Taken: break;
    case ApplicationBus::Claim::NoBus:
        qCWarning(lcProgram) << "no session bus: this window cannot be reached by a second start";
        break;
    case ApplicationBus::Claim::Owned: break;
    }

    Services::QmlAppWindow window;
    App application(window);
    bus.SetHandlers(
        [&application](const ActivationArguments& a) {
            if (a.ActivationKind == ActivationArguments::Kind::Launch) application.OnLaunched(a);
            else application.OnActivated(a);
        },
        [] {
            auto* navigation = App::NavigationService();
            return navigation ? navigation->Routes() : QStringList();
        });
    if (activation.ActivationKind == ActivationArguments::Kind::Launch) application.OnLaunched(activation);
    else application.OnActivated(activation);
    return QGuiApplication::exec();
}

} // namespace Quorvel::BrightmereApp
