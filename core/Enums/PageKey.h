#pragma once
#include <cstdint>

namespace Quorvel::BrightmereApp::Core::Enums {

enum class PageKey : std::int32_t {
    None = 0,
    About = 1,
    Background = 2,
    Lockscreen = 3,
    BingImage = 4,
    WinSpotlightImage = 5,
    Network = 6,
    Donation = 400,
    HealthIssues = 800,
    AppUpdate = 900,
};

} // namespace Quorvel::BrightmereApp::Core::Enums
