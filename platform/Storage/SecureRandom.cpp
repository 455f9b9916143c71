/*
 * Draws each value straight from Qt's system generator and keeps no seed or state.
 */
#include "platform/Storage/SecureRandom.h"

#include <QRandomGenerator>

namespace Quorvel::BrightmereApp::Platform::Storage {

std::uint32_t SecureRandomUInt32() { return QRandomGenerator::system()->generate(); }

} // namespace Quorvel::BrightmereApp::Platform::Storage
