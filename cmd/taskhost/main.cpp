/*
 * Starts the session's task host and keeps it running until it reports that it has stopped. The
 * command line, or else a search for the installed programs, decides which executables the host is
 * given. A stop signal does not end the event loop directly: it asks the host to stop, and the
 * host's Stopped signal then quits the loop.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QStandardPaths>

#include "BuildConfig.h"
#include "platform/TaskHost/StopSignals.h"
#include "platform/TaskHost/TaskHost.h"

using namespace Quorvel::BrightmereApp;

namespace {
// Beside this executable when installed together, else on the PATH.
QString Sibling(const QString& name) {
    // The bare name is the last resort, so the result is never empty for a non-empty name.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo(beside).isExecutable()) return beside;
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? name : found;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brightmere-taskhost"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::AppVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs Brightmere's background tasks and notifications for this session."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption task(QStringLiteral("task-program"), QStringLiteral("The task process to start."),
                                  QStringLiteral("path"));
    const QCommandLineOption window(QStringLiteral("app-program"),
                                    QStringLiteral("The window, started for a notification's action where the bus cannot activate it."),
                                    QStringLiteral("path"));
    parser.addOption(task);
    parser.addOption(window);
    // Exits the process itself for --help, --version or an unknown option, so no host is created
    // then.
    parser.process(app);

    Platform::TaskHost::TaskHostOptions options;
    options.TaskProgram = parser.isSet(task) ? parser.value(task) : Sibling(QStringLiteral("brightmere-task"));
    options.AppProgram = parser.isSet(window) ? parser.value(window) : Sibling(QStringLiteral("brightmere"));
    options.Version = QString::fromLatin1(BuildConfig::AppVersion);

    Platform::TaskHost::TaskHost host(options, QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    // A failed start returns 1 before the event loop is entered.
    if (!host.Start()) return 1;
    QObject::connect(&host, &Platform::TaskHost::TaskHost::Stopped, &app, &QCoreApplication::quit);
    // The reference stays valid while the loop runs, as the host lives until main returns.
    Platform::TaskHost::OnStopSignal([&host] { host.Stop(); });
    return app.exec();
}
