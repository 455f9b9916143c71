#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test runs with an event loop available to Platform::WaitFor.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
