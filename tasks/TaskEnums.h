#pragma once
#include <cstdint>

// The task component's own forms of the data layer's enumerations, as the
// window hands them to the component; Extensions::ToNative maps them.
namespace Quorvel::BrightmereApp::Tasks {

enum class TaskPictureType : std::int32_t { Bing = 0, WindowsSpotlight = 1, Local = 2 };

enum class TaskPersonalizationTarget : std::int32_t { Background = 0, Lockscreen = 1, None = 2 };

} // namespace Quorvel::BrightmereApp::Tasks
