#pragma once
#include <algorithm>
#include <vector>

namespace Brightmere::Bench {

// The middle value of a benchmark's rounds (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace Brightmere::Bench
