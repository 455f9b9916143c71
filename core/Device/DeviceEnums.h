#pragma once
#include <QString>
#include <cstdint>

#include "core/Enums/TelemetryEnums.h"

namespace Quorvel::BrightmereApp::Core::Enums {

// Under which condition a network request may go out (Device::IsNetworkAvailable).
enum class NetworkConstraint : std::int32_t {
    Internet = 0,                   // internet access
    InternetWithUserConstraint = 1, // some connectivity, and the user's metered and cellular choices allow it
    NetworkAvailability = 2,        // some connectivity
    Default = 3,                    // as InternetWithUserConstraint
    None = 4,                       // always, while a connection exists
};

QString ToString(DeviceFormFactorType value);

} // namespace Quorvel::BrightmereApp::Core::Enums
