/*
 * Holds one private bus for the whole process: the first Start or Bus call makes it, Stop destroys
 * it, and a later call makes another.
 */
#include "tests/qmltest/helpers/TestBus.h"

namespace Brightmere::Testing {

namespace {
std::unique_ptr<Brightmere::Test::PrivateBus>& Instance() {
    static std::unique_ptr<Brightmere::Test::PrivateBus> bus;
    return bus;
}
} // namespace

void TestBus::Start() {
    if (!Instance()) Instance() = std::make_unique<Brightmere::Test::PrivateBus>();
}

void TestBus::Stop() { Instance().reset(); }

Brightmere::Test::PrivateBus& TestBus::Bus() {
    Start();
    return *Instance();
}

} // namespace Brightmere::Testing
