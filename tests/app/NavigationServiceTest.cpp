// The navigation service over a recording root frame: readiness, the routes
// of notifications, links and pinned pages, back, the first visibility and
// the system settings links.
#include <QUrl>
#include <gtest/gtest.h>

#include "app/services/NavigationService.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Services::NavigationLevel;
using Services::NavigationService;

// The fixture puts one service over a recording frame. What the service does shows up in two
// places: calls on the frame in frame_.Calls(), and calls through the static hooks in log_. The
// two lists are separate, so an order between a frame call and a hook call cannot be read from
// them.
class NavigationServiceTest : public AppDataHomeTest {
protected:
    // The base is set up first, and the hooks are in place before the service is made. Each hook
    // that records captures this and reads the fixture's fields when it is called, so a test can
    // change failViewModel_ or panelInstalled_ after SetUp and still steer the outcome.
    void SetUp() override {
        AppDataHomeTest::SetUp();
        guard_.emplace();
        events_.emplace();
        auto& hooks = NavigationService::Hooks();
        // The call is logged before the failure switch is looked at, so a failing attempt leaves
        // its line too. The throw happens inside a coroutine, so it reaches whoever awaits the
        // task and not the plain call.
        hooks.CreatePictureViewModelAsync = [this](Data::Pictures::PictureType type,
                                                   std::shared_ptr<Data::Pictures::IPicture> picture)
            -> QCoro::Task<QVariant> {
            log_ << QStringLiteral("CreatePictureViewModel %1 %2")
                        .arg(int(type))
                        .arg(picture ? QStringLiteral("picture") : QStringLiteral("none"));
            if (failViewModel_) throw Platform::Exception(QStringLiteral("the viewer cannot be made"));
            co_return QVariant(QStringLiteral("viewer"));
        };
        // The two flags are written as digits: force true and second false give "CheckUpdates 1
        // 0".
        hooks.CheckUpdatesAvailabilityAsync = [this](bool force, bool second) -> QCoro::Task<> {
            log_ << QStringLiteral("CheckUpdates %1 %2").arg(force).arg(second);
            co_return;
        };
        // The bare co_return makes this lambda a coroutine although it awaits nothing, as in the
        // other task hooks here.
        hooks.CheckIssuesAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("CheckIssues");
            co_return;
        };
        hooks.InitializeRemoteVariablesAsync = [this]() -> QCoro::Task<> {
            log_ << QStringLiteral("RemoteVariables");
            co_return;
        };
        hooks.RefreshThemeStyle = [this] { log_ << QStringLiteral("RefreshThemeStyle"); };
        // An update driver that can install: the wizard's road.
        hooks.CanInstallUpdates = [] { return true; };
        // The attempt is logged whether or not it succeeds. The returned flag tells the caller if
        // a panel was opened, and false is what leads to the message below.
        hooks.LaunchSettingsPage = [this](const QString& address) {
            log_ << QStringLiteral("Launch ") + address;
            return panelInstalled_;
        };
        // Only the title is recorded; the message body is dropped, so no test here depends on its
        // wording.
        hooks.ShowMessageAsync = [this](const QString& title, const QString&) -> QCoro::Task<> {
            log_ << QStringLiteral("Message ") + title;
            co_return;
        };
        service_.emplace(&frame_, QString());
        App::SetNavigationService(&*service_);
    }
    // Teardown runs against the order of SetUp: the service goes first, while its hooks and the
    // event recorder still exist, and the base goes last.
    void TearDown() override {
        service_.reset();
        events_.reset();
        guard_.reset();
        AppDataHomeTest::TearDown();
    }
    // Opens both gates the service waits for. With either one closed, navigations stay pending, so
    // tests that expect an empty call list call this first to rule out mere waiting.
    void Ready() {
        frame_.SetInitialized();
        service_->SetIsDataReady(true);
    }
    NavigationService& Service() { return *service_; }

    // Declared before service_, which is given its address: members are destroyed in reverse
    // order, so the frame outlives the service even without TearDown.
    FakeRootFrame frame_;
    QStringList log_;
    bool failViewModel_ = false;
    bool panelInstalled_ = true;
    // These three are optionals so that they start inside SetUp, after the base is ready, and end
    // inside TearDown, before the base is taken down.
    std::optional<ShellHooksGuard> guard_;
    std::optional<RaisedEvents> events_;
    std::optional<NavigationService> service_;
};

TEST_F(NavigationServiceTest, NavigationWaitsUntilTheFrameIsInitializedAndTheDataReady) {
    struct Case {
        const char* name;
        bool frameFirst;
    };
    // Both orders are run because either gate may open last; the release has to come from
    // whichever signal completes the pair.
    for (const Case c : {Case{"frame first", true}, Case{"data first", false}}) {
        SCOPED_TRACE(c.name);
        FakeRootFrame frame;
        NavigationService service(&frame, QString());
        // Two different kinds of request are left waiting, so the final comparison can also tell
        // whether they were released in the order they were made.
        service.Navigate(PageTypes::NetworkPage, QVariant(), NavigationLevel::Page);
        service.TrySelectPage(QStringLiteral("m_bing"));
        if (c.frameFirst) frame.SetInitialized();
        else service.SetIsDataReady(true);
        // One gate is open now. Running the event loop gives a continuation that wrongly settled
        // for a single gate the chance to show itself before the list is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.Calls().isEmpty()) << frame.Calls().join(u',').toStdString();
        if (c.frameFirst) service.SetIsDataReady(true);
        else frame.SetInitialized();
        // The waits end on the signal, in the order they began.
        ASSERT_TRUE(WaitUntil([&] { return frame.Calls().size() == 2; }));
        // The digit is the navigation level, here 1 for NavigationLevel::Page. A missing parameter
        // adds nothing after it.
        EXPECT_EQ(frame.Calls(), (QStringList{"Navigate NetworkPage 1", "TrySelectPage m_bing"}));
    }
}

// The frame and data are ready and a parameter is given, so the empty page type is the one reason
// left for nothing to happen.
TEST_F(NavigationServiceTest, ANavigationWithoutAPageTypeDoesNothing) {
    Ready();
    Service().Navigate(PageType(), QStringLiteral("x"), NavigationLevel::Page);
    EXPECT_TRUE(frame_.Calls().isEmpty());
}

TEST_F(NavigationServiceTest, WithoutAStoreTheUpdateNotificationOpensNoWizardAndBackStaysOn) {
    Ready();
    // Replaces the answer given in SetUp. The hook is consulted when the toast runs, so changing
    // it after the service was made is enough.
    NavigationService::Hooks().CanInstallUpdates = [] { return false; };
    Service().ExecuteToastAction(QStringLiteral("app-updates"));
    // No frame call is expected, so the running flag going down is the sign that the route has
    // ended. The event is raised even though no wizard opens.
    ASSERT_TRUE(WaitUntil([&] { return !Service().IsToastActionRunning(); }));
    EXPECT_TRUE(frame_.Calls().isEmpty()) << frame_.Calls().join(u',').toStdString();
    EXPECT_TRUE(Service().IsBackNavigationEnabled());
    EXPECT_TRUE(events_->Contains(QStringLiteral("OpenFromToast_AppUpdates")));
}

// Each case runs a toast against closed gates, then opens them and compares the navigations. The
// picture routes show the source's page at level 1 first and then the viewer at level 0, with the
// hook's "viewer" value as its parameter.
TEST_F(NavigationServiceTest, EachToastArgumentTakesItsRoute) {
    struct Case {
        QString argument;
        QStringList navigations;
        QString action;
        // Whether the running flag is up directly after the call, with the gates still closed. The
        // issues and tile routes hand over their navigation and finish at once, so theirs is
        // already down while the navigation itself still waits.
        bool runningWhileWaiting;
    };
    const std::vector<Case> cases{
        {"app-updates", {"Navigate AppUpdatePage 0"}, "OpenFromToast_AppUpdates", true},
        {"app-issues", {"Navigate AboutPage 1 app-issues"}, "OpenFromToast_AppIssues", false},
        {"daily-bing",
         {"Navigate BingImagePage 1", "Navigate PicturePage 0 viewer"},
         "OpenFromToast_Bing",
         true},
        {"daily-winspot",
         {"Navigate WinSpotlightImagePage 1", "Navigate PicturePage 0 viewer"},
         "OpenFromToast_WinSpotlight",
         true},
        {"m_network", {"Navigate NavigationControl 1 m_network"}, "OpenFromSecondaryTile_m_network", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // A fresh frame, service and event recorder for each case: the gates start closed again,
        // and an earlier case's calls or events cannot satisfy this one.
        FakeRootFrame frame;
        NavigationService service(&frame, QString());
        RaisedEvents events;
        service.ExecuteToastAction(c.argument);
        EXPECT_EQ(service.IsToastActionRunning(), c.runningWhileWaiting);
        frame.SetInitialized();
        service.SetIsDataReady(true);
        // Waiting for at least the expected number lets a surplus call through to the exact
        // comparison below, where it is reported with its text instead of as a timeout.
        ASSERT_TRUE(WaitUntil([&] { return frame.Calls().size() >= c.navigations.size(); }));
        EXPECT_EQ(frame.Calls(), c.navigations);
        EXPECT_TRUE(events.Contains(c.action)) << events.Names().join(u',').toStdString();
        // There is no further wait here, so the flag must be down by the time the last navigation
        // has been seen.
        EXPECT_FALSE(service.IsToastActionRunning());
    }
    // The viewer is made for the source's current picture (none stored here).
    EXPECT_EQ(log_, (QStringList{"CreatePictureViewModel 0 none", "CreatePictureViewModel 1 none"}));
}

// A null string and one of spaces only are both refused before a route is noted, which is why
// Routes() is checked as well as the frame.
TEST_F(NavigationServiceTest, ABlankToastArgumentDoesNothing) {
    Ready();
    for (const QString& blank : {QString(), QStringLiteral("   ")}) Service().ExecuteToastAction(blank);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame_.Calls().isEmpty());
    EXPECT_TRUE(Service().Routes().isEmpty());
}

// The source page is shown before the viewer is made, so a viewer that fails leaves exactly one
// navigation behind. The exception does not escape to the caller: it becomes an event, and the
// flag still goes down, without which the wait here would time out.
TEST_F(NavigationServiceTest, AFailingToastRouteIsReportedAndClearsTheRunningFlag) {
    Ready();
    failViewModel_ = true;
    Service().ExecuteToastAction(QStringLiteral("daily-bing"));
    ASSERT_TRUE(WaitUntil([&] { return !Service().IsToastActionRunning(); }));
    EXPECT_EQ(frame_.Calls(), QStringList{"Navigate BingImagePage 1"});
    EXPECT_TRUE(events_->Contains(QStringLiteral("Exception_TOH002"))) << events_->Names().join(u',').toStdString();
}

TEST_F(NavigationServiceTest, TheUpdateToastForcesTheFirstCheckOnAColdStartAndChecksAtOnceLater) {
    // Cold start: the window was never shown; nothing is checked now.
    Ready();
    // Ready() opens the gates but does not report the window as visible, and that is what makes
    // this a cold start to the service.
    Service().ExecuteToastAction(QStringLiteral("app-updates"));
    ASSERT_TRUE(WaitUntil([&] { return !Service().IsToastActionRunning(); }));
    EXPECT_TRUE(Service().IsForcedUpdateCheckPending());
    EXPECT_TRUE(log_.isEmpty());

    // The first visibility's check is the forced one, and clears the flag.
    auto delay = std::make_shared<GatedDelay>();
    Service().SetDelay(delay);
    // The delay is replaced before this call because the call itself begins the wait. The gate is
    // then opened by hand, so no real time has to pass.
    Service().App_VisibilityChanged(true);
    delay->Open();
    // CheckIssues is the last step of the sequence, so its line means the earlier ones are in the
    // log too. In "CheckUpdates 1 0" the 1 is the force flag left by the toast; an ordinary first
    // visibility gives "CheckUpdates 0 0".
    ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("CheckIssues")); }));
    EXPECT_EQ(log_, (QStringList{"RemoteVariables", "CheckUpdates 1 0", "CheckIssues"}));
    EXPECT_FALSE(Service().IsForcedUpdateCheckPending());

    // Once shown, the toast checks at once and leaves the flag down.
    log_.clear();
    Service().ExecuteToastAction(QStringLiteral("app-updates"));
    ASSERT_TRUE(WaitUntil([&] { return !log_.isEmpty(); }));
    EXPECT_EQ(log_, QStringList{"CheckUpdates 1 0"});
    EXPECT_FALSE(Service().IsForcedUpdateCheckPending());
}

// The first time the window becomes visible starts one delayed round of checks; later times skip
// the delay and the checks and refresh the theme and current view instead. Being hidden counts for
// neither.
TEST_F(NavigationServiceTest, TheFirstVisibilityWaitsItsDelayThenChecksAndLaterOnesRefresh) {
    Ready();
    auto delay = std::make_shared<GatedDelay>();
    Service().SetDelay(delay);
    Service().App_VisibilityChanged(false); // hidden: nothing
    EXPECT_EQ(delay->Count(), 0u);
    Service().App_VisibilityChanged(true);
    EXPECT_TRUE(Service().HasBeenVisible());
    // The delay has been asked for once but is still closed, so the log must be empty until Open()
    // is called.
    ASSERT_EQ(delay->Count(), 1u);
    EXPECT_TRUE(log_.isEmpty());
    delay->Open();
    ASSERT_TRUE(WaitUntil([&] { return log_.contains(QStringLiteral("CheckIssues")); }));
    EXPECT_EQ(log_, (QStringList{"RemoteVariables", "CheckUpdates 0 0", "CheckIssues"}));
    EXPECT_EQ(frame_.Calls(), QStringList{"RefreshAppBadge"});

    log_.clear();
    Service().App_VisibilityChanged(false);
    Service().App_VisibilityChanged(true);
    // The frame's list was not cleared with log_, so two calls means the earlier RefreshAppBadge
    // plus the new RefreshCurrentView.
    ASSERT_TRUE(WaitUntil([&] { return frame_.Calls().size() == 2; }));
    EXPECT_EQ(log_, QStringList{"RefreshThemeStyle"});
    EXPECT_EQ(frame_.Calls().last(), QStringLiteral("RefreshCurrentView"));
    // Still one: the second showing asked for no delay.
    EXPECT_EQ(delay->Count(), 1u);
}

TEST_F(NavigationServiceTest, ASupportLinkOpensTheAboutPageWithItsTicketMarkedAsFromALink) {
    const QString id = QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    const QString key = QStringLiteral("{0c5c8f6e-2a1b-4c3d-9e8f-7a6b5c4d3e2f}");
    struct Case {
        QString address;
        bool opens;
        QString id;
        QString key;
    };
    // The cases cover parameters in either order, a host in mixed case, a missing key, no
    // parameters at all, and a host that is not the support one. The key's braces are
    // percent-encoded in the address and must be decoded before the key is parsed.
    const std::vector<Case> cases{
        {"brightmere://support?id=" + id + "&key=" + QUrl::toPercentEncoding(key), true, id, key},
        {"brightmere://SuPpOrT?key=" + QUrl::toPercentEncoding(key) + "&id=" + id, true, id, key},
        {"brightmere://support?id=" + id, true, id, QString()},
        {"brightmere://support", true, QString(), QString()},
        {"brightmere://donate?id=" + id, false, {}, {}},
    };
    // This readies the fixture's own service, which is used only after the loop; each case makes a
    // separate one. That is why its Routes() can still be expected to be empty at the end.
    Ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        FakeRootFrame frame;
        frame.SetInitialized();
        NavigationService service(&frame, QString());
        service.SetIsDataReady(true);
        RaisedEvents events;
        service.ExecuteProtocolAction(QUrl(c.address));
        QCoreApplication::processEvents();
        if (!c.opens) {
            EXPECT_TRUE(frame.Calls().isEmpty());
            EXPECT_FALSE(events.Contains(QStringLiteral("OpenFromProtocol_ContactUs")));
            continue;
        }
        // A hard stop, because the parameter read next means something only if this one navigation
        // took place.
        ASSERT_EQ(frame.Calls(), QStringList{"Navigate AboutPage 1 ticket"});
        EXPECT_TRUE(events.Contains(QStringLiteral("OpenFromProtocol_ContactUs")));
        const auto ticket = frame.LastParameter().value<Dialogs::TicketItem>();
        // The expected text goes through the same parser, so an absent id or key has to equal
        // whatever ParseGuid makes of a null string.
        EXPECT_EQ(ticket.Id(), Dialogs::TicketItem::ParseGuid(c.id));
        EXPECT_EQ(ticket.Key(), Dialogs::TicketItem::ParseGuid(c.key));
        EXPECT_TRUE(ticket.FromLink());
    }
    Service().ExecuteProtocolAction(QUrl());
    EXPECT_TRUE(Service().Routes().isEmpty());
}

TEST_F(NavigationServiceTest, AQueryIsReadAsAFormEncodedString) {
    struct Case {
        QString query;
        QVariantMap expected;
    };
    // Pairs are split before they are decoded: in "x%2By=%26" the encoded plus and ampersand end
    // up as plain text, giving "x+y" and "&". A bare plus is a space, only the first equals sign
    // divides name from value ("a=1=2" gives "1=2"), and a name alone gets an empty value.
    const std::vector<Case> cases{
        {"id=a+b&key=c%20d", {{"id", "a b"}, {"key", "c d"}}},
        {"name=%C3%A9t%C3%A9", {{"name", QString::fromUtf8("été")}}},
        {"a=1=2&b", {{"a", "1=2"}, {"b", ""}}},
        {"x%2By=%26", {{"x+y", "&"}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationService::ParseQueryString(c.query), c.expected) << c.query.toStdString();
}

// All three requests are made with the gates closed and would be released in order, so a blank one
// that got through would come first in the list. The two spaces in the expected line are the
// recorder's separator and the id's own leading space.
TEST_F(NavigationServiceTest, ATileIdSelectsItsPageUntrimmedAndABlankOneNothing) {
    Service().TrySelectPage(QStringLiteral("   "));
    Service().TrySelectPage(QString());
    Service().TrySelectPage(QStringLiteral(" m_lockscreen"));
    Ready();
    ASSERT_TRUE(WaitUntil([&] { return !frame_.Calls().isEmpty(); }));
    EXPECT_EQ(frame_.Calls(), QStringList{"TrySelectPage  m_lockscreen"});
}

TEST_F(NavigationServiceTest, BackGoesBackOnlyWhenEnabledAndTheFrameCan) {
    struct Case {
        bool enabled;
        bool canGoBack;
        bool handled;
    };
    Ready();
    // All four combinations are run, since going back needs both the service's switch and the
    // frame's consent.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", can go back " << c.canGoBack);
        FakeRootFrame frame;
        frame.SetInitialized();
        frame.SetCanGoBack(c.canGoBack);
        NavigationService service(&frame, QString());
        service.SetIsDataReady(true);
        service.SetIsBackNavigationEnabled(c.enabled);
        Services::BackRequestedEventArgs request;
        QCoro::waitFor(service.App_BackRequested(request));
        EXPECT_EQ(request.Handled, c.handled);
        EXPECT_EQ(QCoro::waitFor(service.GoBackAsync()), c.handled);
        service.GoBack();
        // Three entry points were used: the system request, GoBackAsync and GoBack, so a permitted
        // case records 3 and a refused one 0. GoBack is not awaited, so with both gates open it
        // has to reach the frame before it returns.
        EXPECT_EQ(frame.Calls().count(QStringLiteral("GoBack")), c.handled ? 3 : 0);
    }
}

// The refreshes and the reload wait on the same two gates as navigations, and are released in the
// order they were asked for.
TEST_F(NavigationServiceTest, RefreshesAndReloadReachTheFrameOnceReady) {
    Service().RefreshMenu();
    Service().RefreshCurrentView();
    Service().Reload(PageTypes::AboutPage);
    EXPECT_TRUE(frame_.Calls().isEmpty());
    Ready();
    ASSERT_TRUE(WaitUntil([&] { return frame_.Calls().size() == 3; }));
    EXPECT_EQ(frame_.Calls(), (QStringList{"RefreshMenu", "RefreshCurrentView", "Reload AboutPage"}));
}

TEST_F(NavigationServiceTest, ASystemSettingsKeyOpensTheDesktopsPanelOrSaysThereIsNone) {
    struct Case {
        QVariant key;
        bool installed;
        QStringList expected;
        bool tracked;
    };
    // Three outcomes are covered: a known key launches its panel, and adds a message if the launch
    // reports failure; an unknown text key is tracked but launches nothing; a key that is not text
    // is neither tracked nor launched.
    const std::vector<Case> cases{
        {QStringLiteral("SystemLockscreenSettings"), true, {"Launch ms-settings:lockscreen"}, true},
        {QStringLiteral("SystemBackgroundSettings"), true, {"Launch ms-settings:personalization-background"}, true},
        {QStringLiteral("SystemAccentColorSettings"), true, {"Launch ms-settings:personalization-colors"}, true},
        {QStringLiteral("SystemNetworkSettings"),
         false,
         {"Launch ms-settings:network", "Message No settings panel for this"},
         true},
        {QStringLiteral("SystemSoundSettings"), true, {}, true},
        {QVariant(3), true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        log_.clear();
        panelInstalled_ = c.installed;
        RaisedEvents events;
        // A static call, so it works through the hooks alone and needs no service instance.
        NavigationService::OpenSystemSetting(c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(log_, c.expected);
        EXPECT_EQ(events.Contains(QStringLiteral("HyperlinkClick_") + c.key.toString()), c.tracked);
    }
}

TEST_F(NavigationServiceTest, TheRoutesTakenAreKeptInOrder) {
    Ready();
    Service().ExecuteToastAction(QStringLiteral("app-issues"));
    Service().TrySelectPage(QStringLiteral("m_bing"));
    Service().ExecuteProtocolAction(QUrl(QStringLiteral("brightmere://support?id=1")));
    // Three requests give five entries: the toast and the link each note themselves and then their
    // navigation, while the tile notes one line, so 2 + 1 + 2. The link's host is noted in upper
    // case, and an id that is no GUID still opens the page.
    ASSERT_TRUE(WaitUntil([&] { return Service().Routes().size() == 5; }));
    EXPECT_EQ(Service().Routes(), (QStringList{"toast app-issues", "navigate AboutPage Page", "tile m_bing",
                                               "protocol SUPPORT", "navigate AboutPage Page"}));
}

} // namespace
