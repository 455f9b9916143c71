/*
 * Forwards calls on the public task classes to the classes of the same names in Internal, making a
 * new internal object for nearly every call. The run methods check the task instance, start the
 * internal task and return its handle, or null when there is nothing to run. The other methods run
 * the work directly or bring the registration up to date. The coroutines hold their task object in
 * a local shared pointer until the awaited work has ended, because that work belongs to the
 * object.
 */
#include "tasks/EntryClasses.h"

#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "tasks/Extensions.h"
#include "tasks/Internal/CheckUpdatesBackgroundTask.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/PreInstalledBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"
#include "tasks/Internal/UpdatedBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks {

using namespace Platform::Tasks;

namespace {
// Returns the handle it was given, so the caller shares ownership of the started task. If Run
// throws, no handle comes back and the exception reaches the caller.
RunHandle Start(RunHandle task, TaskInstancePtr instance) {
    task->Run(std::move(instance));
    return task;
}

// A new task object's registration, forced or not.
template <typename Task>
QCoro::Task<> RegisterAsync(bool force) {
    // This pointer keeps the object alive across the await below; a temporary would be gone while
    // its coroutine was still suspended.
    auto task = std::make_shared<Task>();
    QCoro::Task<> update = force ? task->ForceInitializeAsync() : task->InitializeAsync();
    co_await std::move(update);
}

// Sent at once: the process that failed to start its run ends next.
void ReportStartFailure(std::exception_ptr error, Core::Enums::ExceptionCode code) {
    Core::Telemetry::TrackException(error, code);
    Core::Telemetry::Flush();
}
} // namespace

RunHandle SlideshowBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    // Without an instance no task is made, and the null handle says that no run was started.
    if (!taskInstance) return nullptr;
    // The Internal qualifier is needed: inside this method the bare name means the public class
    // itself.
    return Start(std::make_shared<Internal::SlideshowBackgroundTask>(), std::move(taskInstance));
}

// Asks the scheduler alone; no task object is made and no registration is looked at.
bool SlideshowBackgroundTask::IsActive() { return Schedulers::SlideshowUpdateScheduler().IsSyncRequired(); }

// The pointer ends with this statement, so work that outlasts Initialize needs its own hold on the
// object.
void SlideshowBackgroundTask::Initialize() { std::make_shared<Internal::SlideshowBackgroundTask>()->Initialize(); }

QCoro::Task<> SlideshowBackgroundTask::ExecuteAsync() {
    auto task = std::make_shared<Internal::SlideshowBackgroundTask>();
    // Run directly, with empty trigger details. The status is dropped, so a caller learns of a
    // failure only through an exception.
    QCoro::Task<Enums::TaskExecutionStatus> work = task->ExecuteAsync(TriggerDetails{});
    co_await std::move(work);
}

QCoro::Task<> SlideshowBackgroundTask::ExecuteAsync(TaskPersonalizationTarget target, bool force) {
    const auto native = Extensions::ToNative(target);
    auto task = std::make_shared<Internal::SlideshowBackgroundTask>();
    // The force flag applies to this step only; the registration afterwards is the unforced one.
    QCoro::Task<bool> step = task->ExecuteAsync(native, force);
    co_await std::move(step);
    // Done whether the step returned true or false, but skipped when it throws.
    QCoro::Task<> initialize = InitializeAsync();
    co_await std::move(initialize);
}

QCoro::Task<> SlideshowBackgroundTask::InitializeAsync() {
    QCoro::Task<> update = RegisterAsync<Internal::SlideshowBackgroundTask>(false);
    co_await std::move(update);
}

QCoro::Task<> SlideshowBackgroundTask::ForceInitializeAsync() {
    QCoro::Task<> update = RegisterAsync<Internal::SlideshowBackgroundTask>(true);
    co_await std::move(update);
}

RunHandle PicturesSyncBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    return Start(std::make_shared<Internal::PicturesSyncBackgroundTask>(), std::move(taskInstance));
}

bool PicturesSyncBackgroundTask::IsActive() {
    // True as soon as one source is due; the second scheduler is asked only when the first says
    // no.
    return Schedulers::PictureUpdateScheduler(Data::Pictures::PictureType::Bing).IsSyncRequired() ||
           Schedulers::PictureUpdateScheduler(Data::Pictures::PictureType::WindowsSpotlight).IsSyncRequired();
}

void PicturesSyncBackgroundTask::Initialize() {
    std::make_shared<Internal::PicturesSyncBackgroundTask>()->Initialize();
}

QCoro::Task<> PicturesSyncBackgroundTask::InitializeAsync() {
    auto task = std::make_shared<Internal::PicturesSyncBackgroundTask>();
    QCoro::Task<> update = task->InitializeAsync();
    co_await std::move(update);
}

QCoro::Task<> PicturesSyncBackgroundTask::ForceInitializeAsync() {
    auto task = std::make_shared<Internal::PicturesSyncBackgroundTask>();
    QCoro::Task<> update = task->ForceInitializeAsync();
    co_await std::move(update);
}

QCoro::Task<> PicturesSyncBackgroundTask::ExecuteAsync() {
    auto task = std::make_shared<Internal::PicturesSyncBackgroundTask>();
    // As with the slideshow, the status is not passed on.
    QCoro::Task<Enums::TaskExecutionStatus> work = task->ExecuteAsync(TriggerDetails{});
    co_await std::move(work);
}

QCoro::Task<> PicturesSyncBackgroundTask::ExecuteAsync(TaskPictureType pictureType) {
    const auto native = Extensions::ToNative(pictureType);
    auto task = std::make_shared<Internal::PicturesSyncBackgroundTask>();
    // Syncs one picture type only and, unlike the slideshow's targeted run, does not renew the
    // registration afterwards.
    QCoro::Task<Enums::TaskExecutionStatus> sync = task->ExecuteAsync(native);
    co_await std::move(sync);
}

void PicturesSyncBackgroundTask::Execute(TaskPictureType pictureType) {
    // Returns without waiting for the sync to finish. The caller gets no result, so the exception
    // code and the method name go along with the task.
    Core::Threading::FireAndForget(ExecuteAsync(pictureType), Core::Enums::ExceptionCode::BBT007,
                                   QStringLiteral("Execute"));
}

RunHandle PreInstalledBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    try {
        // Making the object is inside the try as well, so a throwing constructor is reported like
        // a throwing Run.
        return Start(std::make_shared<Internal::PreInstalledBackgroundTask>(), std::move(taskInstance));
    } catch (...) {
        ReportStartFailure(std::current_exception(), Core::Enums::ExceptionCode::PBT001);
        // Thrown on after the report, so the caller sees the failure instead of a null handle,
        // which would mean nothing to run.
        throw;
    }
}

QCoro::Task<> PreInstalledBackgroundTask::InitializeAllTasksAsync(bool force) {
    // Called on the class, not on an object, so no task has to be kept alive here.
    QCoro::Task<> registrations = Internal::PreInstalledBackgroundTask::InitializeAllTasksAsyncHelper(force);
    co_await std::move(registrations);
}

RunHandle UpdatedBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    // Points into the instance, so it must be read before the instance is moved into Start.
    const auto* details = std::get_if<SystemTriggerDetails>(&taskInstance->Details());
    // A run from another kind of trigger, or from a system trigger of another type, ends here with
    // a null handle and without a report.
    if (!details || details->TriggerType != SystemTriggerType::ServicingComplete) return nullptr;
    try {
        return Start(std::make_shared<Internal::UpdatedBackgroundTask>(), std::move(taskInstance));
    } catch (...) {
        ReportStartFailure(std::current_exception(), Core::Enums::ExceptionCode::SRB001);
        throw;
    }
}

RunHandle CheckUpdatesBackgroundTask::Run(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    return Start(std::make_shared<Internal::CheckUpdatesBackgroundTask>(), std::move(taskInstance));
}

QCoro::Task<> CheckUpdatesBackgroundTask::InitializeAsync() {
    // Passing false picks InitializeAsync in RegisterAsync; the forced method below differs only
    // in this flag.
    QCoro::Task<> update = RegisterAsync<Internal::CheckUpdatesBackgroundTask>(false);
    co_await std::move(update);
}

QCoro::Task<> CheckUpdatesBackgroundTask::ForceInitializeAsync() {
    QCoro::Task<> update = RegisterAsync<Internal::CheckUpdatesBackgroundTask>(true);
    co_await std::move(update);
}

RunHandle ToastActivationTypeBackgroundTask::Run(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    // Only the details of a toast action start a run; the registration methods below need no such
    // details.
    if (!std::holds_alternative<ToastNotificationActionTriggerDetail>(taskInstance->Details())) return nullptr;
    return Start(std::make_shared<Internal::ToastActivationTypeBackgroundTask>(), std::move(taskInstance));
}

QCoro::Task<> ToastActivationTypeBackgroundTask::InitializeAsync() {
    // The awaited call is kept in a named task first and then moved into the await, as in the
    // other coroutines here.
    QCoro::Task<> update = RegisterAsync<Internal::ToastActivationTypeBackgroundTask>(false);
    co_await std::move(update);
}

QCoro::Task<> ToastActivationTypeBackgroundTask::ForceInitializeAsync() {
    QCoro::Task<> update = RegisterAsync<Internal::ToastActivationTypeBackgroundTask>(true);
    co_await std::move(update);
}

} // namespace Quorvel::BrightmereApp::Tasks
