#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Carries out the action of a notification's button.
class ToastActivationTypeBackgroundTask final : public BackgroundTaskBase {
public:
    ToastActivationTypeBackgroundTask();

    bool IsRequiredDataMigration() const override { return false; }
    bool IsAlwaysRun() const override { return true; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 0; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
