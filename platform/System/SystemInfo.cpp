/*
 * Reads the clock that counts from boot and turns it into whole milliseconds; a failed read
 * throws, so no false 0 reaches the caller.
 */
#include "platform/System/SystemInfo.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Settings_HandlerNt {

std::uint64_t SystemInfo::GetSystemUptimeTickCount64() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        throw Platform::IOException(
            QStringLiteral("The system uptime cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // Cut, not rounded: 12 s and 345678901 ns give 12000 + 345 = 12345. Widening before the
    // multiplication keeps it in 64 bits.
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
