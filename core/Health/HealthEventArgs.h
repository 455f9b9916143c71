/*
 * Carries what the two health events hand to their subscribers: one rule's state with its
 * sub-checks, or a single flag for the whole application. A rule announcement has no setters and
 * is complete once constructed, while the application one starts at false and is filled in before
 * it is raised.
 */
#pragma once
#include <optional>

#include "core/Health/HealthEnums.h"

namespace Quorvel::BrightmereApp::Core::Health {

// One announcement of a rule's state; SubStates is never null.
class RuleHealthStateChangeEventArgs {
public:
    RuleHealthStateChangeEventArgs(HealthRule rule, HealthState state) : rule_(rule), state_(state) {}
    // None becomes an empty map, so subscribers can iterate without a test.
    RuleHealthStateChangeEventArgs(HealthRule rule, HealthState state, std::optional<HealthSubStates> subStates)
        : rule_(rule), state_(state), subStates_(subStates ? std::move(*subStates) : HealthSubStates{}) {}

    HealthRule Rule() const { return rule_; }
    HealthState State() const { return state_; }
    const HealthSubStates& SubStates() const { return subStates_; }

private:
    HealthRule rule_;
    HealthState state_;
    HealthSubStates subStates_;
};

// One announcement of the application-wide flag.
class AppHealthStateChangeEventArgs {
public:
    AppHealthStateChangeEventArgs() = default;
    bool HasIssues() const { return hasIssues_; }
    void SetHasIssues(bool value) { hasIssues_ = value; }

private:
    bool hasIssues_ = false;
};

} // namespace Quorvel::BrightmereApp::Core::Health
