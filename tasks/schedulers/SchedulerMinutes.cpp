/*
 * Turns fractional minutes into trigger periods and 32-bit counts.
 */
#include "tasks/schedulers/SchedulerMinutes.h"

#include <algorithm>
#include <cmath>

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

namespace {
constexpr double ShortestTriggerMinutes = 15.0;
}

double TriggerInterval(double delta) {
    if (std::isnan(delta)) return ShortestTriggerMinutes;
    // The largest double is already whole, so ceil returns Never unchanged.
    return std::max(ShortestTriggerMinutes, std::ceil(delta));
}

std::uint32_t WholeMinutes(double minutes) {
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    if (!(minutes > 0.0)) return 0; // NaN included
    // Clamping precedes the cast because converting an out-of-range double to an integer is
    // undefined.
    if (minutes >= double(largest)) return largest;
    return static_cast<std::uint32_t>(minutes);
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
