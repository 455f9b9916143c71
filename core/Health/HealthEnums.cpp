/*
 * Gives health rules and states their text form through the platform's shared enum name lookup.
 */
#include "core/Health/HealthEnums.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Core::Health {

QString ToString(HealthRule rule) { return Platform::EnumName(rule); }

QString ToString(HealthState state) { return Platform::EnumName(state); }

} // namespace Quorvel::BrightmereApp::Core::Health
