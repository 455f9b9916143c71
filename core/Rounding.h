#pragma once
#include <cmath>

namespace Quorvel::BrightmereApp::Core {

// Rounds to the given number of decimal places with halves going to the even
// neighbour (banker's rounding), as every rounding of the program does.
inline double RoundHalfToEven(double value, int decimals = 0) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    double r = std::nearbyint(scaled); // FE_TONEAREST is ties-to-even
    // Correct a scaled value that misses an exact half only by binary noise.
    const double diff = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(diff - 0.5) < 1e-9) {
        double lower = std::floor(scaled);
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return r / scale;
}

} // namespace Quorvel::BrightmereApp::Core
