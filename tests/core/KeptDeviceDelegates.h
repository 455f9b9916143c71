#pragma once
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "tests/support/KeptValue.h"

namespace Brightmere::Test {

// A case of its own with Device's delegates as it found them put back after
// it: a case's own (one that fails, or reads the case's locals) never reaches
// the next case of the process.
class DeviceDelegatesTest : public ::testing::Test {
    KeptValue<Quorvel::BrightmereApp::Core::GetSizeDelegate> size_{
        Quorvel::BrightmereApp::Core::Device::DisplaySizeAction};
    KeptValue<Quorvel::BrightmereApp::Core::GetSizeDelegate> sizeFromUI_{
        Quorvel::BrightmereApp::Core::Device::DisplaySizeFromUIAction};
    KeptValue<Quorvel::BrightmereApp::Core::GetBooleanDelegate> metered_{
        Quorvel::BrightmereApp::Core::Device::IsAllowToUseMeteredConnectionAction};
    KeptValue<Quorvel::BrightmereApp::Core::GetBooleanDelegate> cellular_{
        Quorvel::BrightmereApp::Core::Device::IsAllowToUseCellularConnectionAction};
};

} // namespace Brightmere::Test
