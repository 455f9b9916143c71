#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/Tasks/BackgroundTaskRegistration.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

// Describes a registration and hands it to the task host. Register throws
// ArgumentException when the host refuses it (nothing stored changes) and
// IOException when the host cannot be reached.
class BackgroundTaskBuilder {
public:
    QString Name;
    QString TaskEntryPoint;
    bool CancelOnConditionLoss = false;

    void SetTrigger(BackgroundTrigger trigger) { trigger_ = std::move(trigger); }
    void AddCondition(SystemCondition condition) { conditions_.push_back(condition); }
    const std::vector<SystemCondition>& Conditions() const { return conditions_; }

    BackgroundTaskRegistration Register() const;

private:
    std::optional<BackgroundTrigger> trigger_;
    std::vector<SystemCondition> conditions_;
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks
