/*
 * Checks RootFrame with a bare NavigationControl in place of the loaded shell. SetNavigation joins
 * the two, ShellPages supplies the pages that a StackView would, and the tests emit
 * userControlLoaded themselves to play the moment the shell has loaded. They cover calls made
 * before that joining, the splash, the health checks and a dismissal from another thread.
 */
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "app/shell/NavigationControl.h"
#include "app/shell/RootFrame.h"
#include "app/base/WindowContent.h"
#include "core/Device/Device.h"
#include "tests/app/ShellPages.h"
#include "tests/support/AppDataHome.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Services::NavigationLevel;

class RootFrameTest : public Brightmere::Test::AppDataHomeTest {};

TEST_F(RootFrameTest, TheFrameIsTheWindowsContentAndForwardsToTheShell) {
    {
        // The inner block ends the frame's life before the last check, which expects its
        // destruction to have cleared the current content.
        RootFrame frame;
        EXPECT_EQ(WindowContent::Current(), &frame);
        // Without the shell nothing is done.
        EXPECT_FALSE(frame.Navigate(PageTypes::AboutPage, {}, NavigationLevel::Page));
        EXPECT_FALSE(frame.Reload(PageTypes::AboutPage));
        EXPECT_FALSE(frame.CanGoBack());
        EXPECT_TRUE(frame.AppBadge().isEmpty());
        // These calls return nothing to check; the test is that they can be made with no control
        // set.
        frame.GoBack();
        frame.RefreshMenu();
        frame.RefreshCurrentView();
        frame.SendTelemetryDataOfCurrentView();

        Controls::NavigationControl control;
        // Connected before the first navigation, or the frames' push requests would go unanswered
        // and Top() would be null for the spies below.
        Brightmere::Test::ShellPages content(control.ContentFrame());
        Brightmere::Test::ShellPages overlay(control.OverlayFrame());
        frame.SetNavigation(&control);
        EXPECT_TRUE(frame.Navigate(PageTypes::AboutPage, {}, NavigationLevel::Page));
        // The Page level fills the content frame and the Root level the overlay, so both have a
        // page from here on.
        EXPECT_TRUE(frame.Navigate(PageTypes::PicturePage, {}, NavigationLevel::Root));
        EXPECT_TRUE(frame.CanGoBack());

        QSignalSpy contentRefresh(content.Top(), &PageBase::refreshDataRequested);
        QSignalSpy overlayRefresh(overlay.Top(), &PageBase::refreshDataRequested);
        QSignalSpy contentTelemetry(content.Top(), &PageBase::telemetryDataRequested);
        QSignalSpy overlayTelemetry(overlay.Top(), &PageBase::telemetryDataRequested);
        // Both shown pages are told, not just the one in the overlay: each of the four spies
        // counts one.
        frame.RefreshCurrentView();
        frame.SendTelemetryDataOfCurrentView();
        EXPECT_EQ(contentRefresh.count(), 1);
        EXPECT_EQ(overlayRefresh.count(), 1);
        EXPECT_EQ(contentTelemetry.count(), 1);
        EXPECT_EQ(overlayTelemetry.count(), 1);

        // Reload ignores the type it is given.
        EXPECT_TRUE(frame.Reload(PageTypes::NetworkPage));
        EXPECT_EQ(control.ContentFrame()->CurrentPageType(), PageTypes::AboutPage);
        frame.SetNavigation(nullptr);
    }
    EXPECT_EQ(WindowContent::Current(), nullptr);
}

TEST_F(RootFrameTest, TheSplashGoesOnceAndTheFrameIsReadyAfterTheShellLoaded) {
    RootFrame frame;
    Controls::NavigationControl control;
    frame.SetNavigation(&control);
    EXPECT_FALSE(frame.IsInitialized());
    EXPECT_TRUE(frame.IsSplashVisible());
    QSignalSpy splash(&frame, &RootFrame::splashChanged);
    QSignalSpy splashImage(&frame, &RootFrame::splashImageRefreshRequested);
    // A theme change asks for a new splash image only while the splash shows; the same call after
    // the dismissal leaves the count at 1.
    frame.RefreshHighContrastTheme(true, QStringLiteral("High Contrast Black"));
    EXPECT_EQ(splashImage.count(), 1);

    frame.DismissSplashScreen();
    // The second dismissal changes nothing, so the signal still counts one.
    frame.DismissSplashScreen();
    EXPECT_FALSE(frame.IsSplashVisible());
    EXPECT_TRUE(frame.IsNavigationVisible());
    EXPECT_EQ(splash.count(), 1);
    frame.RefreshHighContrastTheme(false, QString());
    EXPECT_EQ(splashImage.count(), 1);

    control.userControlLoaded();
    // A repeated load must leave the frame initialized.
    control.userControlLoaded();
    EXPECT_TRUE(frame.IsInitialized());
}

TEST_F(RootFrameTest, EachNetworkChangeRunsTheHealthChecks) {
    RootFrame frame;
    Controls::NavigationControl control;
    frame.SetNavigation(&control);
    const Core::NetworkStateChangedEventArgs change(false, false);
    // Raised before the shell has loaded, so no check starts. After the load the same arguments
    // are raised twice and count twice: equal changes are not merged.
    Core::Device::NetworkStateChanged().Raise(change);
    EXPECT_EQ(frame.HealthChecksStarted(), 0);
    control.userControlLoaded();
    Core::Device::NetworkStateChanged().Raise(change);
    Core::Device::NetworkStateChanged().Raise(change);
    EXPECT_EQ(frame.HealthChecksStarted(), 2);
    EXPECT_TRUE(frame.IsInitialized());
}

TEST_F(RootFrameTest, TheSplashLeavesWhenDismissedFromAnotherThread) {
    RootFrame frame;
    std::unique_ptr<QThread> worker(QThread::create([&] { frame.DismissSplashScreen(); }));
    worker->start();
    // The test's thread blocks here until the worker has finished, so none of its queued events
    // run in the meantime.
    worker->wait();
    QSignalSpy splash(&frame, &RootFrame::splashChanged);
    // The spy is made after the worker ended and still sees the signal, so the splash change must
    // happen later, in this thread's event loop, which wait() runs for up to five seconds.
    EXPECT_TRUE(splash.wait(5000));
    EXPECT_FALSE(frame.IsSplashVisible());
}

} // namespace
