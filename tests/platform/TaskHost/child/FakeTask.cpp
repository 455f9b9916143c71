// A task process for the host's tests. Reads its behaviour from
// $XDG_RUNTIME_DIR/fake-task/<registration>.mode:
//   exit0 (default) | exit3 | crash | wait (until cancelled) | hang (ignores
//   cancellation and SIGTERM) | hold (until <registration>.release appears,
//   then exit0)
// and appends one JSON line per event to $XDG_RUNTIME_DIR/fake-task/runs.log.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "platform/Tasks/BackgroundTaskInstance.h"

using namespace Quorvel::BrightmereApp::Platform::Tasks;

namespace {
QString Folder() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/fake-task"); }

// Opens, appends and closes for each event, so the line has left the process's buffer before main
// goes on, even into abort(). Creating the folder here also means it exists by the time main
// watches it.
void Log(QJsonObject event) {
    event.insert(QStringLiteral("pid"), qint64(::getpid()));
    QDir().mkpath(Folder());
    QFile log(Folder() + QStringLiteral("/runs.log"));
    log.open(QIODevice::Append);
    log.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    std::shared_ptr<BackgroundTaskInstance> instance;
    try {
        instance = BackgroundTaskInstance::FromArguments(args);
    } catch (...) {
        // No registration could be read, so there is no mode to look up and no start event; the
        // raw arguments are logged instead.
        Log({{QStringLiteral("event"), QStringLiteral("bad-arguments")},
             {QStringLiteral("args"), QJsonArray::fromStringList(args)}});
        return 64;
    }
    QFile modeFile(Folder() + QLatin1Char('/') + instance->RegistrationName() + QStringLiteral(".mode"));
    const QString mode =
        modeFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(modeFile.readAll()).trimmed() : QStringLiteral("exit0");
    // Logged before the mode takes effect, so even a run that crashes or exits at once leaves a
    // start event.
    Log({{QStringLiteral("event"), QStringLiteral("start")},
         {QStringLiteral("registration"), instance->RegistrationName()},
         {QStringLiteral("args"), QJsonArray::fromStringList(args)}});
    if (mode == QStringLiteral("exit0")) return 0;
    if (mode == QStringLiteral("exit3")) return 3;
    if (mode == QStringLiteral("crash")) std::abort();
    if (mode == QStringLiteral("hang")) ::signal(SIGTERM, SIG_IGN);

    // Held open to keep the task going: the modes below end by completing it, which raises
    // Completed and leaves the event loop with 0.
    auto deferral = std::make_shared<BackgroundTaskDeferral>(instance->GetDeferral());
    auto completed = instance->Completed().Subscribe([&] { app.exit(0); });
    // Every mode that gets this far logs the cancellation, but only wait completes on it; hold
    // keeps waiting for its release file and hang stays in the loop.
    auto canceled = instance->Canceled().Subscribe([&, deferral](BackgroundTaskCancellationReason reason) {
        Log({{QStringLiteral("event"), QStringLiteral("cancel")},
             {QStringLiteral("registration"), instance->RegistrationName()},
             {QStringLiteral("reason"), EnumName(reason)}});
        if (mode == QStringLiteral("wait")) deferral->Complete();
    });
    // Comes after both subscriptions, so a cancellation that arrives at once already has its
    // handler.
    instance->ListenForCancellation();
    QFileSystemWatcher watcher;
    if (mode == QStringLiteral("hold")) {
        const QString release = Folder() + QLatin1Char('/') + instance->RegistrationName() + QStringLiteral(".release");
        // Captures release by value because the lambda outlives this block. It runs on any change
        // in the folder, including other tasks' files, and does nothing until the release file
        // exists.
        auto check = [&, release] {
            if (QFile::exists(release)) deferral->Complete();
        };
        // The folder is watched because the release file does not exist yet. Watching starts
        // before the first check, so a file created between the two is still noticed, and that
        // check covers one created earlier.
        watcher.addPath(Folder());
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, check);
        QTimer::singleShot(0, &watcher, check); // inside the event loop, where exit counts
    }
    return app.exec();
}
