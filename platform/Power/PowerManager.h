#pragma once
#include <QString>
#include <chrono>

#include "platform/Power/PowerEnums.h"

namespace Quorvel::BrightmereApp::Platform::Power {

QString ToString(BatteryStatus value);
QString ToString(EnergySaverStatus value);
QString ToString(PowerSupplyStatus value);

// The power state as one reading: the battery and the mains from UPower, the
// energy saver from power-profiles-daemon (the "power-saver" profile), both
// on the system bus. A machine without UPower counts as a desktop on mains
// without a battery.
struct PowerState {
    BatteryStatus Battery = BatteryStatus::NotPresent;
    EnergySaverStatus EnergySaver = EnergySaverStatus::Disabled;
    PowerSupplyStatus PowerSupply = PowerSupplyStatus::Adequate;
    int RemainingChargePercent = 100;               // 100 without a battery
    std::chrono::seconds RemainingDischargeTime{0}; // 0 when not known or not discharging
};

class PowerManager {
public:
    static PowerState Read();
};

} // namespace Quorvel::BrightmereApp::Platform::Power
