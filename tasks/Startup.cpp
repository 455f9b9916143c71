/*
 * Fills the hooks of the core's health engine and feedback with calls into HealthActions, so the
 * core can run these checks without naming the task code.
 */
#include "tasks/Startup.h"

#include <mutex>

#include "core/Feedback/Feedback.h"
#include "core/Health/HealthEngine.h"
#include "tasks/health/HealthActions.h"

namespace Quorvel::BrightmereApp::Tasks {

namespace {
std::once_flag g_once;
} // namespace

void Startup::Initialize() {
    std::call_once(g_once, [] {
        using Core::Health::HealthEngine;
        using Health::HealthActions;
        // Storing the hooks runs no check; the work starts when a hook is called.
        Core::Feedback::PictureUpdateSchedulersDiagnosticDataAction = [] {
            return HealthActions::GetSchedulersDiagnosticData();
        };
        // The caller's force flag is handed on; the file access and battery hooks take none.
        HealthEngine::ValidateBackgroundTasksAction = [](bool force) {
            return HealthActions::ValidateBackgroundTasksAsync(force);
        };
        HealthEngine::ValidateFileSystemAccessAction = [] { return HealthActions::ValidateFileSystemAccessAsync(); };
        HealthEngine::ValidateNetworkConnectionAction = [](bool force) {
            return HealthActions::ValidateNetworkConnectionAsync(force);
        };
        HealthEngine::ValidateBatterySaverAction = [] { return HealthActions::ValidateBatterySaver(); };
    });
}

} // namespace Quorvel::BrightmereApp::Tasks
