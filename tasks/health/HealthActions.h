#pragma once
#include <QCoroTask>
#include <optional>

#include "core/Feedback/DiagnosticTypes.h"
#include "core/Health/HealthDelegates.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/FolderMap.h"

namespace Quorvel::BrightmereApp::Tasks::Health {

// The health checks the task component plugs into the health engine, and the
// scheduler section of the support tickets' diagnostics.
class HealthActions {
public:
    static QCoro::Task<Core::HealthStateCheckResult> ValidateBackgroundTasksAsync(bool force);
    static QCoro::Task<Core::HealthStateCheckResult> ValidateFileSystemAccessAsync();
    static QCoro::Task<Core::HealthStateCheckResult> ValidateNetworkConnectionAsync(bool force);
    static Core::HealthStateCheckResult ValidateBatterySaver();
    static std::optional<Core::DiagnosticData> GetSchedulersDiagnosticData();

private:
    // One folder; with a type, a path entry that cannot be opened falls back
    // to that source's default auto-save folder.
    static QCoro::Task<bool> CheckingUserRightsAsync(Data::Containers::FolderMapEntry entry,
                                                     std::optional<Data::Pictures::PictureType> type);
    // Every folder; with the flag, a path entry without a path (the Pictures
    // folder) that cannot be opened is let through.
    static QCoro::Task<bool> CheckingUserRightsAsync(Data::Containers::FolderMap folders, bool forgivePathless);
};

} // namespace Quorvel::BrightmereApp::Tasks::Health
