/*
 * Asks the task host for background access and reduces its answer to yes or no, a failed request
 * counting as no.
 */
#include "tasks/Helpers/TasksHelper.h"

#include <atomic>

#include "core/Telemetry.h"
#include "platform/Tasks/BackgroundExecutionManager.h"

namespace Quorvel::BrightmereApp::Tasks::Helpers {

using Platform::Tasks::BackgroundAccessStatus;

namespace {
// Shared by the process and not reset here; atomic because requests may fail on several threads at
// once.
std::atomic<bool> g_failureReported{false};
} // namespace

QCoro::Task<bool> TasksHelper::HasAccessAsync() {
    try {
        QCoro::Task<BackgroundAccessStatus> request = Platform::Tasks::BackgroundExecutionManager::RequestAccessAsync();
        const BackgroundAccessStatus status = co_await request;
        // Which two answers mean yes depends on whether the platform knows the name AlwaysAllowed;
        // where it does, the connectivity answers below count as no.
        if (Platform::Tasks::EnumFromName<BackgroundAccessStatus>(QStringLiteral("AlwaysAllowed")))
            co_return status == BackgroundAccessStatus::AlwaysAllowed ||
                status == BackgroundAccessStatus::AllowedSubjectToSystemPolicy;
        co_return status == BackgroundAccessStatus::AllowedWithAlwaysOnRealTimeConnectivity ||
            status == BackgroundAccessStatus::AllowedMayUseActiveRealTimeConnectivity;
    } catch (...) {
        // exchange gives back the earlier value, so of two simultaneous failures just one sees
        // false and reports.
        if (!g_failureReported.exchange(true))
            Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::THP001);
    }
    co_return false;
}

} // namespace Quorvel::BrightmereApp::Tasks::Helpers
