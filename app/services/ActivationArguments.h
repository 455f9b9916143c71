#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Quorvel::BrightmereApp::Services {

// How the window was asked for: a launch (the program's icon, a pinned
// page's launcher with its tile id), a notification's foreground action, or
// a link of the program's own scheme.
struct ActivationArguments {
    enum class Kind { Launch, Toast, Protocol };
    Kind ActivationKind = Kind::Launch;
    // A launch's arguments (a secondary-tile id); null when none were given.
    QString Arguments;
    // The argument of the notification's action.
    QString ToastArgument;
    QUrl Uri;
    // Started to be ready, not to be shown: the window appears with the
    // first activation that follows.
    bool PrelaunchActivated = false;

    static ActivationArguments Launch(const QString& arguments = QString(), bool prelaunch = false);
    static ActivationArguments Toast(const QString& argument);
    static ActivationArguments Protocol(const QUrl& uri);

    // The command line of `brightmere` (without the program's name):
    //   nothing                         a launch without arguments
    //   TILEID                          a launch with a pinned page's id
    //   brightmere:…                    a link of the program's scheme
    //   --toast-activation ARGUMENT     a notification's foreground action
    //   --gapplication-service          started by the session bus
    static ActivationArguments FromCommandLine(const QStringList& arguments);

    // The scheme of the program's links.
    static constexpr const char* Scheme = "brightmere";
};

} // namespace Quorvel::BrightmereApp::Services
