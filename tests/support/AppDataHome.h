#pragma once
#include "platform/AppData/ApplicationData.h"
#include "tests/support/TempHome.h"

namespace Brightmere::Test {

// A TempHomeTest whose settings stores are closed before and after each test,
// so that every test opens them in its own home.
class AppDataHomeTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
    }
    void TearDown() override {
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        TempHomeTest::TearDown();
    }
};

} // namespace Brightmere::Test
