#pragma once
#include <cstdint>
#include <limits>

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// Every scheduler answer is minutes from now: 0 or less is due now, Never
// (the largest finite double) is nothing scheduled. Never stays Never through
// std::min, TriggerInterval and WholeMinutes.
inline constexpr double Never = std::numeric_limits<double>::max();

constexpr bool IsNever(double minutes) { return minutes == Never; }

// The period of a time trigger for a delta: at least 15 minutes, else the
// delta rounded up to a whole minute (3 gives 15, 15.2 gives 16). Never stays
// Never; a delta that is not a number gives 15.
double TriggerInterval(double delta);

// An interval as the whole minutes a trigger or a record keeps, the fraction
// cut off; clamped to what 32 bits hold (Never gives the largest), so the
// conversion is always defined. Negative values and NaN give 0.
std::uint32_t WholeMinutes(double minutes);

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
