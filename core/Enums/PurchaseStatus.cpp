#include "core/Enums/PurchaseStatus.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Core::Enums {

QString ToString(PurchaseStatus value) { return Platform::EnumName(value); }

} // namespace Quorvel::BrightmereApp::Core::Enums
