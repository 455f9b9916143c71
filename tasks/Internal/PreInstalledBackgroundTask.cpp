/*
 * Chains the work of a first run: privacy setting, picture sync and slideshow, fresh
 * registrations, issue check. ExecuteAsync hands over to the static InitializeOrUpdateRunAsync, so
 * the same sequence can run without an object of this class. The steps are awaited one after the
 * other, and the status of the two picture tasks is held until the end and returned. Nothing here
 * catches an exception, so one that leaves a step ends the sequence and reaches the caller.
 */
#include "tasks/Internal/PreInstalledBackgroundTask.h"

#include "data/Settings.h"
#include "platform/Tasks/BackgroundExecutionManager.h"
#include "tasks/Internal/CheckUpdatesBackgroundTask.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

// The slot pairs the getter and setter of this task's own record in the tasks settings; both must
// name the same record.
PreInstalledBackgroundTask::PreInstalledBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("PreInstalledBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskPreInstalled,
                                    &ITasksSettingsContainer::SetBackgroundTaskPreInstalled}) {}

QCoro::Task<> PreInstalledBackgroundTask::InitializeAllTasksAsyncHelper(bool force) {
    // The withdrawal comes before the loop, so it cannot undo the registrations made below.
    if (force) Platform::Tasks::BackgroundExecutionManager::RemoveAccess();

    ToastActivationTypeBackgroundTask toastActivation;
    const auto picturesSync = std::make_unique<PicturesSyncBackgroundTask>();
    SlideshowBackgroundTask slideshow;
    CheckUpdatesBackgroundTask checkUpdates;
    // The list holds plain pointers to the objects above, which live in this coroutine until the
    // last registration has been awaited.
    for (BackgroundTaskBase* task :
         std::initializer_list<BackgroundTaskBase*>{&toastActivation, picturesSync.get(), &slideshow, &checkUpdates}) {
        auto registration = force ? task->ForceInitializeAsync() : task->InitializeAsync();
        co_await registration;
    }
}

// The result does not depend on which task had which status, as each test looks at both sides
// alike.
TaskExecutionStatus PreInstalledBackgroundTask::CombineRunStatus(TaskExecutionStatus picturesSync,
                                                                 TaskExecutionStatus slideshow) {
    const TaskExecutionStatus s1 = picturesSync;
    const TaskExecutionStatus s2 = slideshow;
    if (s1 == TaskExecutionStatus::Succeeded && s2 == TaskExecutionStatus::Succeeded)
        return TaskExecutionStatus::Succeeded;
    // Failure is tested before partial success, so Failed with PartiallySucceeded gives Failed,
    // while Succeeded with PartiallySucceeded passes this test and gives PartiallySucceeded.
    if (s1 == TaskExecutionStatus::Failed || s2 == TaskExecutionStatus::Failed) return TaskExecutionStatus::Failed;
    if (s1 == TaskExecutionStatus::PartiallySucceeded || s2 == TaskExecutionStatus::PartiallySucceeded)
        return TaskExecutionStatus::PartiallySucceeded;
    return TaskExecutionStatus::Failed;
}

QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::RunTasksAsync() {
    const auto picturesSync = std::make_unique<PicturesSyncBackgroundTask>();
    SlideshowBackgroundTask slideshow;
    // The overload takes both tasks by reference; awaiting it here keeps the two objects alive
    // until their work has ended.
    QCoro::Task<TaskExecutionStatus> run = RunTasksAsync(*picturesSync, slideshow);
    const TaskExecutionStatus status = co_await std::move(run);
    co_return status;
}

// Works on tasks owned by the caller, who must keep them alive until the returned task has
// finished.
QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::RunTasksAsync(BackgroundTaskBase& picturesSync,
                                                                           BackgroundTaskBase& slideshow) {
    ToastActivationTypeBackgroundTask toastActivation;
    QCoro::Task<> registration = toastActivation.InitializeAsync();
    co_await registration;
    QCoro::Task<TaskExecutionStatus> sync = picturesSync.ExecuteAsync(Platform::Tasks::TriggerDetails{});
    // A QCoro task starts at its call, so the sync is awaited before the slideshow is called at
    // all; otherwise the two could overlap. A Failed status from the sync does not stop the
    // slideshow, but an exception does.
    const TaskExecutionStatus s1 = co_await std::move(sync);
    QCoro::Task<TaskExecutionStatus> slides = slideshow.ExecuteAsync(Platform::Tasks::TriggerDetails{});
    const TaskExecutionStatus s2 = co_await std::move(slides);
    co_return CombineRunStatus(s1, s2);
}

QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::InitializeOrUpdateRunAsync() {
    // Set up before the tasks run, so that their work already finds the privacy setting
    // initialized.
    Data::Settings::GeneralSettingsContainer()->InitializePrivacy();
    QCoro::Task<TaskExecutionStatus> run = RunTasksAsync();
    const TaskExecutionStatus status = co_await std::move(run);
    // Forced, so background access is withdrawn and the four tasks are registered again, whatever
    // status the run gave.
    QCoro::Task<> registrations = InitializeAllTasksAsyncHelper(true);
    co_await registrations;
    QCoro::Task<> issues = CheckUpdatesBackgroundTask::CheckIssuesAsync();
    co_await issues;
    // Neither the registrations nor the issue check alters this status; they can only replace it
    // by throwing.
    co_return status;
}

// This task has nothing to redo for a new display size, so it reports Skipped without looking at
// the details.
QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
PreInstalledBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    QCoro::Task<TaskExecutionStatus> run = InitializeOrUpdateRunAsync();
    const TaskExecutionStatus status = co_await std::move(run);
    co_return status;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
