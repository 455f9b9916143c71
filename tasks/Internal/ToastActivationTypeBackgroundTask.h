#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Carries out the action of a notification's button.
class ToastActivationTypeBackgroundTask final : public BackgroundTaskBase {
public:
    // Tells whether the platform offers a type, by its name.
    using TypePresence = std::function<bool(const QString& typeName)>;

    // Over the platform's own answer.
    ToastActivationTypeBackgroundTask();
    explicit ToastActivationTypeBackgroundTask(TypePresence isTypePresent);

    bool IsRequiredDataMigration() const override { return false; }
    bool IsAlwaysRun() const override { return true; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 0; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    // The action named by the notification's argument: Succeeded when it
    // was carried out, Failed for other trigger details or when it was not.
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;

private:
    const TypePresence isTypePresent_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
