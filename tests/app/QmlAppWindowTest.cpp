// The real window of the QML module: made hidden, shown by activation, its
// back keys and its hiding told to the application object.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell/QmlAppWindow.h"
#include "app/shell/NavigationControl.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using Quorvel::BrightmereApp::Services::IAppWindow;
using Quorvel::BrightmereApp::Services::QmlAppWindow;

class QmlAppWindowTest : public AppDataHomeTest {
protected:
    // The window made and shown.
    static void Show(QmlAppWindow& window) {
        window.CreateRootFrame();
        window.Activate();
        ASSERT_TRUE(WaitUntil([&] { return window.Window()->isVisible(); }));
    }
};

TEST_F(QmlAppWindowTest, TheWindowIsMadeHiddenAndShownByActivation) {
    QmlAppWindow window;
    QSignalSpy visibility(&window, &IAppWindow::VisibilityChanged);
    window.CreateRootFrame();
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_FALSE(window.Window()->isVisible());
    EXPECT_GT(window.ScreenPixelSize().width(), 0);
    window.Activate();
    ASSERT_TRUE(WaitUntil([&] { return visibility.count() == 1; }));
    EXPECT_TRUE(visibility.at(0).at(0).toBool());
    // A second activation of a shown window changes nothing.
    window.Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(visibility.count(), 1);
}

TEST_F(QmlAppWindowTest, HidingTheWindowIsOneSuspension) {
    QmlAppWindow window;
    QSignalSpy suspending(&window, &IAppWindow::Suspending);
    Show(window);
    EXPECT_EQ(suspending.count(), 0);
    window.Window()->hide();
    ASSERT_TRUE(WaitUntil([&] { return suspending.count() == 1; }));
    window.Window()->show();
    window.Window()->hide();
    ASSERT_TRUE(WaitUntil([&] { return suspending.count() == 2; }));
}

TEST_F(QmlAppWindowTest, TheBackKeysAndTheMouseBackButtonAreTheSystemsBackRequest) {
    QmlAppWindow window;
    QSignalSpy back(&window, &IAppWindow::BackRequested);
    Show(window);
    // The shell takes the gestures it can; what it leaves is the window's request.
    auto* shell = window.Window()->findChild<Quorvel::BrightmereApp::Controls::NavigationControl*>();
    ASSERT_NE(shell, nullptr);
    QSignalSpy shellBack(shell, &Quorvel::BrightmereApp::Controls::NavigationControl::backGestured);
    const auto gestures = [&] { return back.count() + shellBack.count(); };
    QTest::keyClick(window.Window(), Qt::Key_Escape);
    QTest::keyClick(window.Window(), Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(window.Window(), Qt::BackButton, Qt::NoModifier, QPoint(20, 20));
    // Each gesture goes back once, never twice.
    EXPECT_EQ(gestures(), 3);
    // Other keys stay the window's.
    QTest::keyClick(window.Window(), Qt::Key_Left);
    QTest::keyClick(window.Window(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(gestures(), 3);
}

} // namespace
