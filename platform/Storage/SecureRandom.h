#pragma once
#include <cstdint>

namespace Quorvel::BrightmereApp::Platform::Storage {

// 32 random bits from the system's cryptographic source (getrandom).
std::uint32_t SecureRandomUInt32();

} // namespace Quorvel::BrightmereApp::Platform::Storage
