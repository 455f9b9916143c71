#pragma once
#include <QObject>

// The power and memory readings' enumerations. A namespace has one
// meta-object, so they are declared together here.
namespace Quorvel::BrightmereApp::Platform::Power {
Q_NAMESPACE

enum class BatteryStatus { NotPresent, Discharging, Idle, Charging };
Q_ENUM_NS(BatteryStatus)
// Disabled: no power-saving service; Off: available, not on; On: saving energy.
enum class EnergySaverStatus { Disabled, Off, On };
Q_ENUM_NS(EnergySaverStatus)
enum class PowerSupplyStatus { NotPresent, Inadequate, Adequate };
Q_ENUM_NS(PowerSupplyStatus)
enum class AppMemoryUsageLevel { Low, Medium, High, OverLimit };
Q_ENUM_NS(AppMemoryUsageLevel)

} // namespace Quorvel::BrightmereApp::Platform::Power
