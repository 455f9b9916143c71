#pragma once
#include <QString>
#include <cstdint>

#include "core/Enums/TelemetryEnums.h"

namespace Quorvel::BrightmereApp::Core::Enums {

QString ToString(PurchaseStatus value);

} // namespace Quorvel::BrightmereApp::Core::Enums
