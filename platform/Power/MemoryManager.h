#pragma once
#include <QString>
#include <cstdint>

#include "platform/Power/PowerEnums.h"

namespace Quorvel::BrightmereApp::Platform::Power {

QString ToString(AppMemoryUsageLevel value);

// The process's memory against what it may use: its resident size from
// /proc/self/status, its limit from the memory cgroup it runs in (the
// tightest limit on the way up), never above the machine's memory.
// `root` is where the proc and sys trees are found ("" for the real ones).
class MemoryManager {
public:
    static std::uint64_t AppMemoryUsage(const QString& root = {});
    static std::uint64_t AppMemoryUsageLimit(const QString& root = {});
    static AppMemoryUsageLevel GetAppMemoryUsageLevel(const QString& root = {});
    // Below half of the limit Low, below 80 % Medium, up to the limit High, above it OverLimit.
    static AppMemoryUsageLevel LevelFor(std::uint64_t usage, std::uint64_t limit);
};

} // namespace Quorvel::BrightmereApp::Platform::Power
