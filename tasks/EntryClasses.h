#pragma once
#include <memory>

#include "platform/Tasks/BackgroundTaskInstance.h"
#include "tasks/Internal/BackgroundTaskBase.h"
#include "tasks/TaskEnums.h"

namespace Quorvel::BrightmereApp::Tasks {

// The classes the task host starts, one per entry point
// ("Quorvel.BrightmereApp.Tasks." and the class name). Each creates its task
// object (the first of a process runs the one-time start-up), starts the run
// road and returns at once; the run goes on under the instance's deferral.
// The object is given back (none when nothing was started: no instance, or
// trigger details of a kind the class does not take).
using RunHandle = std::shared_ptr<Internal::BackgroundTaskBase>;
using TaskInstancePtr = std::shared_ptr<Platform::Tasks::BackgroundTaskInstance>;

class SlideshowBackgroundTask {
public:
    static RunHandle OnRun(TaskInstancePtr taskInstance);

    // The program's entries; none goes through the run road.
    // The background or the lock screen shows the slideshow.
    static bool IsActive();
    // Starts the re-registration and returns.
    static void Initialize();
    // The step of both targets, not forced, without re-registration.
    static QCoro::Task<> ExecuteAsync();
    // The step of one target, then the re-registration.
    static QCoro::Task<> ExecuteAsync(TaskPersonalizationTarget target, bool force);
    static QCoro::Task<> InitializeAsync();
    static QCoro::Task<> ForceInitializeAsync();
};

class PicturesSyncBackgroundTask {
public:
    static RunHandle OnRun(TaskInstancePtr taskInstance);

    // The program's entries; none goes through the run road.
    // The daily archive or Windows Spotlight is in use.
    static bool IsActive();
    // Starts the re-registration and returns.
    static void Initialize();
    static QCoro::Task<> InitializeAsync();
    static QCoro::Task<> ForceInitializeAsync();
    // The sync of both sources, not forced (after the roaming data changed).
    static QCoro::Task<> ExecuteAsync();
    // The forced sync of one source (after a source setting changed); a
    // value outside the enumeration is a NotSupportedException.
    static QCoro::Task<> ExecuteAsync(TaskPictureType pictureType);
    // The same, started and not awaited.
    static void Execute(TaskPictureType pictureType);
};

// The task host's first run of a profile. A failure while the run is being
// started is reported (PBT001) and passed on, so the run counts as failed.
class PreInstalledBackgroundTask {
public:
    static RunHandle OnRun(TaskInstancePtr taskInstance);
    // Registers every task; with force, anew after withdrawing the access.
    static QCoro::Task<> InitializeAllTasksAsync(bool force);
};

// Runs only for the system trigger ServicingComplete, which the task host
// fires when the program's version changed. A failure while the run is
// being started is reported (SRB001) and passed on.
class UpdatedBackgroundTask {
public:
    static RunHandle OnRun(TaskInstancePtr taskInstance);
};

class CheckUpdatesBackgroundTask {
public:
    static RunHandle Run(TaskInstancePtr taskInstance);
    static QCoro::Task<> InitializeAsync();
    static QCoro::Task<> ForceInitializeAsync();
};

// Runs only for a notification's action.
class ToastActivationTypeBackgroundTask {
public:
    static RunHandle Run(TaskInstancePtr taskInstance);
    static QCoro::Task<> InitializeAsync();
    static QCoro::Task<> ForceInitializeAsync();
};

} // namespace Quorvel::BrightmereApp::Tasks
