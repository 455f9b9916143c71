#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/System/ImagingEnvironment.h"
#include "tests/support/PrivateBus.h"

// Every test runs with an event loop available to Platform::WaitFor.
int main(int argc, char** argv) {
    // Before any thread, as the programs do.
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    QCoreApplication app(argc, argv);
    // Every test of the process on the process's own bus, from its first connection on.
    Brightmere::Test::PrivateBus::StartProcessBus();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
