#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <optional>

#include "platform/Tasks/BackgroundTaskRegistration.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// A registration as the host keeps it: what the program registered, plus
// the host's own bookkeeping of its firings.
struct HostRegistration {
    Tasks::BackgroundTaskRegistration Registration;
    QDateTime Registered;               // a time trigger counts from here...
    std::optional<QDateTime> LastFired; // ...or from its last firing
    bool Spent = false;                 // a one-shot trigger that fired
    // A firing waiting for its conditions, with the details it fired with.
    std::optional<Tasks::TriggerDetails> Latched;

    QJsonObject ToJson() const;
    static HostRegistration FromJson(const QJsonObject& object); // throws FormatException
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
