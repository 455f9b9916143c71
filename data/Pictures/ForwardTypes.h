#pragma once
#include <cstdint>

// Types of the layers below that the picture contracts name but do not use.
namespace Quorvel::BrightmereApp::Platform::Storage {
class StorageFile;
class StorageFolder;
} // namespace Quorvel::BrightmereApp::Platform::Storage

namespace Quorvel::BrightmereApp::Core::Storage {
class IFile;
} // namespace Quorvel::BrightmereApp::Core::Storage

namespace Quorvel::BrightmereApp::Core::Enums {
enum class NetworkConstraint : std::int32_t;
} // namespace Quorvel::BrightmereApp::Core::Enums
