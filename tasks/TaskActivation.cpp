/*
 * Maps an entry point name to the function that starts the matching background task. IsKnown and
 * Activate use the same table, so a name accepted by one is found by the other.
 */
#include "tasks/TaskActivation.h"

#include <functional>
#include <map>

#include "platform/Tasks/TaskEntryPoints.h"

namespace Quorvel::BrightmereApp::Tasks {

namespace {
using Entry = std::function<RunHandle(TaskInstancePtr)>;

// The table is built at the first call, which C++ makes thread-safe for a local static, and is not
// changed afterwards. A new task class needs an entry here, or Activate cannot start it.
const std::map<QString, Entry>& Entries() {
    using Platform::Tasks::TaskEntryPoints;
    static const std::map<QString, Entry> entries{
        {TaskEntryPoints::EntryPointOf(QStringLiteral("SlideshowBackgroundTask")), &SlideshowBackgroundTask::OnRun},
        {TaskEntryPoints::EntryPointOf(QStringLiteral("PicturesSyncBackgroundTask")),
         &PicturesSyncBackgroundTask::OnRun},
        {TaskEntryPoints::EntryPointOf(QStringLiteral("PreInstalledBackgroundTask")),
         &PreInstalledBackgroundTask::OnRun},
        {TaskEntryPoints::EntryPointOf(QStringLiteral("UpdatedBackgroundTask")), &UpdatedBackgroundTask::OnRun},
        {TaskEntryPoints::EntryPointOf(QStringLiteral("CheckUpdatesBackgroundTask")), &CheckUpdatesBackgroundTask::Run},
        {TaskEntryPoints::EntryPointOf(QStringLiteral("ToastActivationTypeBackgroundTask")),
         &ToastActivationTypeBackgroundTask::Run},
    };
    return entries;
}
} // namespace

bool TaskActivation::IsKnown(const QString& entryPoint) { return Entries().contains(entryPoint); }

// An entry point outside the table gives false, just like a known task that does not use the
// display size.
bool TaskActivation::ReadsDisplaySize(const QString& entryPoint) {
    using Platform::Tasks::TaskEntryPoints;
    // The two whose display-change check is not skipped.
    return entryPoint == TaskEntryPoints::EntryPointOf(QStringLiteral("SlideshowBackgroundTask")) ||
           entryPoint == TaskEntryPoints::EntryPointOf(QStringLiteral("PicturesSyncBackgroundTask"));
}

std::optional<RunHandle> TaskActivation::Activate(const QString& entryPoint, TaskInstancePtr taskInstance) {
    const auto it = Entries().find(entryPoint);
    // An empty result means that the name is unknown and no task was started, as distinct from a
    // run that started and failed.
    if (it == Entries().end()) return std::nullopt;
    // The instance is moved on to the task's run function; this method keeps no hold on it.
    return it->second(std::move(taskInstance));
}

} // namespace Quorvel::BrightmereApp::Tasks
