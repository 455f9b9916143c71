#include "app/Program.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QQuickWindow>

#include "BuildConfig.h"
#include "app/App.h"
#include "app/services/ApplicationBus.h"
#include "app/services/NavigationService.h"
#include "app/shell/QmlAppWindow.h"
#include "app/theme/AssetPaths.h"
#include "app/shell/WindowLook.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/System/GraphicsDevice.h"

Q_LOGGING_CATEGORY(lcProgram, "brightmere.app.program", QtInfoMsg)

namespace Quorvel::BrightmereApp {

using Services::ActivationArguments;
using Services::ApplicationBus;

int Program::Main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brightmere"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::AppVersion));
    // The launcher's name: the Wayland app id, and how docks find the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvel.Brightmere"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QGuiApplication::desktopFileName(),
                                                    QIcon(Themes::AssetRoot() + QStringLiteral("Square44x44Logo.svg"))));
    Themes::PrepareWindowLook();
    // The window opens whatever state the settings are in, and says what is wrong.
    Platform::AppData::ApplicationData::SetGoOnWithoutWritableStores(true);
    // Without a GPU, OpenGL would be drawn on the CPU: Qt Quick's own software
    // renderer draws the same pages at less than half the memory. A renderer
    // the user chose (QT_QUICK_BACKEND) stays.
    if (QQuickWindow::sceneGraphBackend().isEmpty() && !Platform::System::HasRenderNode())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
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
