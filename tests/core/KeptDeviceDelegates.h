#pragma once
#include <gtest/gtest.h>

#include "core/Device/Device.h"

namespace Brightmere::Test {

// Device's delegates as a case found them, put back when it ends: a case's
// own (one that fails, or reads the case's locals) never reaches the next
// case of the process.
class KeptDeviceDelegates {
public:
    KeptDeviceDelegates()
        : size_(Device::DisplaySizeAction), sizeFromUI_(Device::DisplaySizeFromUIAction),
          metered_(Device::IsAllowToUseMeteredConnectionAction),
          cellular_(Device::IsAllowToUseCellularConnectionAction) {}
    ~KeptDeviceDelegates() {
        Device::DisplaySizeAction = size_;
        Device::DisplaySizeFromUIAction = sizeFromUI_;
        Device::IsAllowToUseMeteredConnectionAction = metered_;
        Device::IsAllowToUseCellularConnectionAction = cellular_;
    }
    KeptDeviceDelegates(const KeptDeviceDelegates&) = delete;
    KeptDeviceDelegates& operator=(const KeptDeviceDelegates&) = delete;

private:
    using Device = Quorvel::BrightmereApp::Core::Device;
    Quorvel::BrightmereApp::Core::GetSizeDelegate size_, sizeFromUI_;
    Quorvel::BrightmereApp::Core::GetBooleanDelegate metered_, cellular_;
};

// A case of its own with Device's delegates kept.
class DeviceDelegatesTest : public ::testing::Test {
    KeptDeviceDelegates kept_;
};

} // namespace Brightmere::Test
