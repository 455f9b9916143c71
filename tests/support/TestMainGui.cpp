#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/System/ImagingEnvironment.h"
#include "tests/support/PrivateBus.h"

// For tests that need a GUI application (screens, fonts, QML): offscreen.
int main(int argc, char** argv) {
    // Before any thread, as the programs do.
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Every test of the process on the process's own bus, from its first connection on.
    Brightmere::Test::PrivateBus::StartProcessBus();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
