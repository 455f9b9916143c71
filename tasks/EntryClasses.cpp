#include "tasks/EntryClasses.h"

#include "tasks/Internal/CheckUpdatesBackgroundTask.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/PreInstalledBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"
#include "tasks/Internal/UpdatedBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks {

using namespace Platform::Tasks;

namespace {
RunHandle Start(RunHandle task, TaskInstancePtr instance) {
    task->Run(std::move(instance));
    return task;
}
} // namespace

RunHandle SlideshowBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    auto task = std::make_shared<Internal::SlideshowBackgroundTask>(std::make_unique<Schedulers::SlideshowUpdateScheduler>());
    return Start(std::move(task), std::move(taskInstance));
}

RunHandle PicturesSyncBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    auto task = std::make_shared<Internal::PicturesSyncBackgroundTask>(
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::Bing),
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::WindowsSpotlight));
    return Start(std::move(task), std::move(taskInstance));
}

RunHandle PreInstalledBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    return Start(std::make_shared<Internal::PreInstalledBackgroundTask>(), std::move(taskInstance));
}

RunHandle UpdatedBackgroundTask::OnRun(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    const auto* details = std::get_if<SystemTriggerDetails>(&taskInstance->Details());
    if (!details || details->TriggerType != SystemTriggerType::ServicingComplete) return nullptr;
    return Start(std::make_shared<Internal::UpdatedBackgroundTask>(), std::move(taskInstance));
}

RunHandle CheckUpdatesBackgroundTask::Run(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    return Start(std::make_shared<Internal::CheckUpdatesBackgroundTask>(), std::move(taskInstance));
}

RunHandle ToastActivationTypeBackgroundTask::Run(TaskInstancePtr taskInstance) {
    if (!taskInstance) return nullptr;
    if (!std::holds_alternative<ToastNotificationActionTriggerDetail>(taskInstance->Details())) return nullptr;
    return Start(std::make_shared<Internal::ToastActivationTypeBackgroundTask>(), std::move(taskInstance));
}

} // namespace Quorvel::BrightmereApp::Tasks
