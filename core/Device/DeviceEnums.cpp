#include "core/Device/DeviceEnums.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Core::Enums {

QString ToString(DeviceFormFactorType value) { return Platform::EnumName(value); }

} // namespace Quorvel::BrightmereApp::Core::Enums
