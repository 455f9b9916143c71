#pragma once
#include <memory>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Testing {

// Every QML test run has a private D-Bus of its own, started before anything
// uses D-Bus, so the window's services talk to the test's stand-ins only.
class TestBus {
public:
    static void Start();
    static void Stop();
    static Brightmere::Test::PrivateBus& Bus();
};

} // namespace Brightmere::Testing
