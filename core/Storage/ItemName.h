#pragma once
#include "platform/Storage/ItemName.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// The one check every layer applies to a file or folder name that comes from
// outside the program (a service answer, a stored setting) before it is joined
// to the folder it belongs to: anything but a plain name of one item ("..",
// a separator, an absolute path, blank) is refused with an ArgumentException.
using Platform::Storage::ValidateItemName;

} // namespace Quorvel::BrightmereApp::Core::Storage
