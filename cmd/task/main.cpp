// brightmere-task ENTRYPOINT [--registration NAME] [--trigger time|first-run|system:TYPE|toast-action --argument ARG]
// One background run of one task class, as the task host starts it, or by
// hand (then the registration is the class's own and the trigger a time one).
// The process ends when the run's deferral completes; its exit status is 1
// when the run failed, 2 for a command line it cannot run, 0 otherwise.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "BuildConfig.h"
#include "platform/Exception.h"
#include "platform/System/HeapTuning.h"
#include "platform/System/ImagingEnvironment.h"
#include "platform/TaskHost/StopSignals.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "tasks/TaskActivation.h"

using namespace Quorvel::BrightmereApp;
using Platform::Tasks::BackgroundTaskCancellationReason;
using Platform::Tasks::TaskEntryPoints;
using Tasks::Enums::TaskExecutionStatus;

namespace {
constexpr int kFailedRun = 1;
constexpr int kBadCommandLine = 2;

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

// A display the session really has: a local X server's socket or the
// compositor's, so that a name left over from an ended session does not
// stop the run. Only then is the main display read, in physical pixels.
bool SessionHasDisplay() {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) {
        const QString socket = wayland.startsWith(QLatin1Char('/'))
                                   ? wayland
                                   : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + wayland;
        if (QFileInfo::exists(socket)) return true;
    }
    const QString x11 = qEnvironmentVariable("DISPLAY");
    if (x11.isEmpty()) return false;
    if (!x11.startsWith(QLatin1Char(':'))) return true; // a remote server: Qt finds out
    const QString number = x11.mid(1).section(QLatin1Char('.'), 0, 0);
    return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number);
}

bool HasOption(const QStringList& args, const QString& option) { return args.indexOf(option, 1) > 0; }

void Usage() {
    Err()
        << "Usage: brightmere-task ENTRYPOINT [--registration NAME] [--trigger time|first-run|system:TYPE|toast-action"
           " --argument ARG]\nEntry points:\n";
    for (const QString& name : TaskEntryPoints::ClassNames())
        Err() << "  " << TaskEntryPoints::EntryPointOf(name) << '\n';
    Err().flush();
}
} // namespace

int main(int argc, char** argv) {
    Platform::System::UseCompactHeap();
    Platform::System::KeepImagingModulesOut();
    std::unique_ptr<QCoreApplication> app;
    // The display server is reached only by a run that reads the display's
    // size; every other run spares its connection and the GUI libraries.
    const bool readsDisplay = argc > 1 && Tasks::TaskActivation::ReadsDisplaySize(QString::fromLocal8Bit(argv[1]));
    if (readsDisplay && SessionHasDisplay()) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brightmere-task"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::AppVersion));

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        Usage();
        return args.isEmpty() ? kBadCommandLine : 0;
    }
    const QString entryPoint = args.first();
    if (!Tasks::TaskActivation::IsKnown(entryPoint)) {
        Err() << "brightmere-task: '" << entryPoint << "' is not an entry point of Brightmere's background tasks.\n";
        Usage();
        return kBadCommandLine;
    }
    // Run by hand: the class's own registration and a time trigger.
    if (!HasOption(args, QStringLiteral("--registration")))
        args << QStringLiteral("--registration") << entryPoint.mid(TaskEntryPoints::Prefix().size());
    if (!HasOption(args, QStringLiteral("--trigger"))) args << QStringLiteral("--trigger") << QStringLiteral("time");

    std::shared_ptr<Platform::Tasks::BackgroundTaskInstance> instance;
    try {
        instance = Platform::Tasks::BackgroundTaskInstance::FromArguments(args);
    } catch (const Platform::Exception& e) {
        Err() << "brightmere-task: " << e.Message() << '\n';
        Usage();
        return kBadCommandLine;
    }

    Tasks::RunHandle run;
    auto completed = instance->Completed().Subscribe([&run, &app] {
        // May come on a worker thread, or before the run is handed back: the
        // loop ends on its own thread, once it runs.
        QMetaObject::invokeMethod(
            app.get(),
            [&run] {
                const bool failed = run && run->Outcome() == TaskExecutionStatus::Failed;
                QCoreApplication::exit(failed ? kFailedRun : 0);
            },
            Qt::QueuedConnection);
    });
    // The host's cancellation arrives on standard input, its SIGTERM (also
    // the kernel's when the host dies) is a cancellation as well.
    instance->ListenForCancellation();
    Platform::TaskHost::OnStopSignal([weak = std::weak_ptr(instance)] {
        if (auto i = weak.lock()) i->Cancel(BackgroundTaskCancellationReason::Terminating);
    });

    try {
        run = *Tasks::TaskActivation::Activate(entryPoint, instance);
    } catch (const std::exception& e) {
        Err() << "brightmere-task: the task could not start: " << e.what() << '\n';
        return kFailedRun;
    }
    if (!run) {
        Err() << "brightmere-task: " << entryPoint << " does not run for this trigger.\n";
        return 0;
    }
    return QCoreApplication::exec();
}
