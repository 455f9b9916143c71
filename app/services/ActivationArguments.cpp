/*
 * Builds one activation from a launch, a notification or a link. FromCommandLine reads the
 * arguments in order and hands the first one that decides to the matching factory.
 */
#include "app/services/ActivationArguments.h"

#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Services {

ActivationArguments ActivationArguments::Launch(const QString& arguments, bool prelaunch) {
    ActivationArguments a;
    a.Arguments = arguments;
    a.PrelaunchActivated = prelaunch;
    return a;
}

ActivationArguments ActivationArguments::Toast(const QString& argument) {
    ActivationArguments a;
    a.ActivationKind = Kind::Toast;
    a.ToastArgument = argument;
    return a;
}

ActivationArguments ActivationArguments::Protocol(const QUrl& uri) {
    ActivationArguments a;
    a.ActivationKind = Kind::Protocol;
    a.Uri = uri;
    return a;
}

ActivationArguments ActivationArguments::FromCommandLine(const QStringList& arguments) {
    const QString toastOption = QLatin1String(Platform::Tasks::TaskHostProtocol::ToastActivationOption);
    bool service = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // value() gives a null string when nothing follows the option, so there is no reading past
        // the end.
        if (a == toastOption) return Toast(arguments.value(i + 1));
        if (a == QLatin1String("--gapplication-service")) {
            // This counts only if nothing later decides: the option alone gives a prelaunch, but
            // followed by TILEID it gives a plain launch with PrelaunchActivated false.
            service = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) continue; // Qt's own options were taken already
        const QUrl url(a, QUrl::StrictMode);
        if (url.isValid() && url.scheme().compare(QLatin1String(Scheme), Qt::CaseInsensitive) == 0)
            return Protocol(url);
        return Launch(a);
    }
    return Launch(QString(), service);
}

} // namespace Quorvel::BrightmereApp::Services
