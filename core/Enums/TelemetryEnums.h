#pragma once
#include <cstdint>

namespace Quorvel::BrightmereApp::Core::Enums {

enum class TelemetrySource : std::int32_t { Unknown = 0, Application = 1, BackgroundTask = 2 };
enum class PrivacyMode : std::int32_t { Disabled = 0, Basic = 1, Full = 2 };

} // namespace Quorvel::BrightmereApp::Core::Enums
