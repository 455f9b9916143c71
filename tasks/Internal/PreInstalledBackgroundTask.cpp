#include "tasks/Internal/PreInstalledBackgroundTask.h"

#include "platform/Tasks/BackgroundExecutionManager.h"
#include "tasks/Internal/CheckUpdatesBackgroundTask.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

PreInstalledBackgroundTask::PreInstalledBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("PreInstalledBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskPreInstalled,
                                    &ITasksSettingsContainer::SetBackgroundTaskPreInstalled}) {}

QCoro::Task<> PreInstalledBackgroundTask::InitializeAllTasksAsyncHelper(bool force) {
    if (force) Platform::Tasks::BackgroundExecutionManager::RemoveAccess();

    ToastActivationTypeBackgroundTask toastActivation;
    PicturesSyncBackgroundTask picturesSync(
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::Bing),
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::WindowsSpotlight));
    SlideshowBackgroundTask slideshow(std::make_unique<Schedulers::SlideshowUpdateScheduler>());
    CheckUpdatesBackgroundTask checkUpdates;
    for (BackgroundTaskBase* task :
         std::initializer_list<BackgroundTaskBase*>{&toastActivation, &picturesSync, &slideshow, &checkUpdates}) {
        auto registration = force ? task->ForceInitializeAsync() : task->InitializeAsync();
        co_await registration;
    }
}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
PreInstalledBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
