#pragma once
#include <QDateTime>
#include <optional>

#include "platform/TaskHost/HostRegistration.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// When a time trigger fires next: its interval after the registration or the
// last firing, whichever is later. A time passed while nobody looked is due
// now, once: the firing moves the anchor to its own time. Nothing for other
// triggers and for a one-shot trigger that fired.
std::optional<QDateTime> NextDue(const HostRegistration& registration);

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
