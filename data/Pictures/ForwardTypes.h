#pragma once
#include "core/Device/DeviceEnums.h"

// Types of the layers below that the picture contracts name but do not use.
namespace Quorvel::BrightmereApp::Platform::Storage {
class StorageFile;
class StorageFolder;
} // namespace Quorvel::BrightmereApp::Platform::Storage

namespace Quorvel::BrightmereApp::Core::Storage {
class IFile;
} // namespace Quorvel::BrightmereApp::Core::Storage
