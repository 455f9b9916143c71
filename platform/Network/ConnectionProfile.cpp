/*
 * Turns the connectivity and cost enums into text through EnumName, which both overloads share.
 */
#include "platform/Network/ConnectionProfile.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Platform::Network {

QString ToString(NetworkConnectivityLevel level) { return Platform::EnumName(level); }

QString ToString(NetworkCostType type) { return Platform::EnumName(type); }

} // namespace Quorvel::BrightmereApp::Platform::Network
