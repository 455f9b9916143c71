#pragma once
#include "data/Enums/DataEnums.h"
#include "data/Pictures/PictureEnums.h"
#include "tasks/TaskEnums.h"

namespace Quorvel::BrightmereApp::Tasks::Extensions {

// The data layer's value of a component value; a value outside the
// enumeration is a NotSupportedException whose message is the number.
Data::Pictures::PictureType ToNative(TaskPictureType value);
Data::Enums::PersonalizationTarget ToNative(TaskPersonalizationTarget value);

} // namespace Quorvel::BrightmereApp::Tasks::Extensions
