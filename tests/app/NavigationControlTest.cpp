/*
 * Drives a real NavigationControl and checks how its page frames, trail history, breadcrumb, menu
 * selection and title bar move together. Navigate takes a page type, a parameter and a level: Page
 * starts a trail, SubPage extends the current one, and Root puts a page in the overlay frame
 * without touching the trails. GoBack undoes these steps, the overlay first. ShellPages objects
 * attached to both frames record the pages and transitions, and signal spies count what the pages
 * are told. Some tests also set process-wide hooks or the App navigation service, and clear them
 * before they end.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/services/NavigationService.h"
#include "app/services/AppUpdateStateFeed.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/RootFrame.h"
#include "app/shell/ShellStandIns.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "tests/app/ShellPages.h"
#include "tests/support/AppDataHome.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Controls::NavigationControl;
using Controls::PageFrame;
using Core::Enums::PageKey;
using Services::NavigationLevel;
namespace Types = PageTypes;

// A page type is a string, and its title is stored under that string plus "/Title". Expected
// breadcrumbs go through the same lookup, so the tests hold no display text of their own.
QString Title(const PageType& type) { return Core::Resources::LocalizedStrings::Get(type + QStringLiteral("/Title")); }

// Builds a fresh control for each test, with one page recorder on the content frame and one on the
// overlay frame. Menu() and Breadcrumb() read through the control's view model, so they show its
// present state and not a copy taken at set-up.
class NavigationControlTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // The control comes first because both recorders are built on frames obtained from it.
        control_ = std::make_unique<NavigationControl>();
        content_ = std::make_unique<Brightmere::Test::ShellPages>(control_->ContentFrame());
        overlay_ = std::make_unique<Brightmere::Test::ShellPages>(control_->OverlayFrame());
    }
    void TearDown() override {
        // Releases in the reverse order of SetUp: the recorders go before the control whose frames
        // they use, and the control goes before the base class clears up. Leaving this to the
        // member destructors would destroy them after the base TearDown. The explicit resets also
        // let a test call TearDown and SetUp again in its own body.
        overlay_.reset();
        content_.reset();
        control_.reset();
        AppDataHomeTest::TearDown();
    }
    NavigationControl& Control() { return *control_; }
    ViewModels::NavigationViewModel& Menu() { return *control_->ViewModel(); }
    QStringList Breadcrumb() { return Menu().PermanentBreadcumbBarItems(); }

    std::unique_ptr<NavigationControl> control_;
    std::unique_ptr<Brightmere::Test::ShellPages> content_;
    std::unique_ptr<Brightmere::Test::ShellPages> overlay_;
};

TEST_F(NavigationControlTest, ASubPageOfTheTrailOpensAgainAsANewShorterTrailFromTheLeft) {
    const PageType a = Types::BackgroundPage, b = Types::PicturePage, c = Types::PictureOverlayPage;
    ASSERT_TRUE(Control().Navigate(a, {}, NavigationLevel::Page));
    ASSERT_TRUE(Control().Navigate(b, {}, NavigationLevel::SubPage));
    ASSERT_TRUE(Control().Navigate(c, {}, NavigationLevel::SubPage));
    EXPECT_EQ(content_->Transitions().last(), PageFrame::Transition::SlideFromRight);
    EXPECT_EQ(Control().TrailHistory().last(), (QList<PageType>{a, b, c}));

    // b is already the second page of the trail, so this is not an extension to a, b, c, b. The
    // trail is cut after b and added as a new one, while the longer trail stays in the history
    // behind it.
    ASSERT_TRUE(Control().Navigate(b, {}, NavigationLevel::SubPage));
    EXPECT_EQ(Control().TrailHistory(), (QList<QList<PageType>>{{a, b, c}, {a, b}}));
    EXPECT_EQ(Breadcrumb(), (QStringList{Title(a), Title(b)}));
    EXPECT_EQ(content_->Transitions().last(), PageFrame::Transition::SlideFromLeft);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), b);
    // The page's menu entry stays selected under its sub-pages.
    ASSERT_NE(Menu().SelectedSettingsItem(), nullptr);
    // No menu entry is looked for under b: the selection follows the first page of the trail, here
    // a.
    EXPECT_EQ(Menu().SelectedSettingsItem()->Key(), PageKey::Background);
}

TEST_F(NavigationControlTest, PagesStartTrailsAndSubPagesExtendThem) {
    ASSERT_TRUE(Control().Navigate(Types::NetworkPage, {}, NavigationLevel::Page));
    EXPECT_EQ(content_->Transitions().last(), PageFrame::Transition::Default);
    ASSERT_TRUE(Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage));
    EXPECT_EQ(content_->Transitions().last(), PageFrame::Transition::SlideFromRight);
    EXPECT_EQ(Control().TrailHistory(), (QList<QList<PageType>>{{Types::NetworkPage, Types::PicturePage}}));
    EXPECT_EQ(Breadcrumb(), (QStringList{Title(Types::NetworkPage), Title(Types::PicturePage)}));

    // A new page clears the breadcrumb and starts its own trail.
    ASSERT_TRUE(Control().Navigate(Types::AboutPage, {}, NavigationLevel::Page));
    EXPECT_EQ(Control().TrailHistory().size(), 2);
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::AboutPage)});
    EXPECT_EQ(Menu().SelectedSettingsItem()->Key(), PageKey::About);
}

TEST_F(NavigationControlTest, ASubPageWithNoPageBeforeItStartsATrail) {
    // With no trail to extend, the sub-page becomes the first page of a new one, and its title
    // stands alone in the breadcrumb.
    ASSERT_TRUE(Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage));
    EXPECT_EQ(Control().TrailHistory(), (QList<QList<PageType>>{{Types::PicturePage}}));
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::PicturePage)});
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::PicturePage);
}

TEST_F(NavigationControlTest, BackFromAOnePageTrailRebuildsTheBreadcrumbOfTheTrailBefore) {
    ASSERT_TRUE(Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page));
    ASSERT_TRUE(Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage));
    ASSERT_TRUE(Control().Navigate(Types::NetworkPage, {}, NavigationLevel::Page));
    // Both the page and its spy are taken before GoBack, since Top() names a different page
    // afterwards.
    auto* leaving = content_->Top();
    QSignalSpy closing(leaving, &PageBase::closingStarted);

    // The last trail holds just the network page, so going back removes that whole trail. The one
    // before it becomes current again, and its two titles have to be rebuilt because opening the
    // network page had cleared them.
    Control().GoBack();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(Control().TrailHistory(), (QList<QList<PageType>>{{Types::BackgroundPage, Types::PicturePage}}));
    EXPECT_EQ(Breadcrumb(), (QStringList{Title(Types::BackgroundPage), Title(Types::PicturePage)}));
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::PicturePage);

    // Back along the trail: one step, one breadcrumb.
    QSignalSpy backAnimation(content_->Top(), &PageBase::backAnimationRequested);
    Control().GoBack();
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::BackgroundPage)});
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    EXPECT_EQ(Menu().SelectedSettingsItem()->Key(), PageKey::Background);
    // One trail with one page is the bottom of the history, so back is off, and a further GoBack
    // leaves the frame at depth 1 instead of emptying it.
    EXPECT_FALSE(Control().CanGoBack());
    // Nothing further back.
    Control().GoBack();
    EXPECT_EQ(Control().ContentFrame()->Depth(), 1);
}

TEST_F(NavigationControlTest, ThePageShownTakesANewParameterWithoutANewNavigation) {
    ASSERT_TRUE(Control().Navigate(Types::AboutPage, QStringLiteral("first"), NavigationLevel::Page));
    EXPECT_EQ(content_->Top()->parameter(), QVariant(QStringLiteral("first")));
    QSignalSpy updated(content_->Top(), &PageBase::viewUpdateRequested);
    // The type matches the page on show, so the page is offered the new parameter through
    // viewUpdateRequested. It accepts by default, which is why the page count and the trail count
    // both stay at 1.
    EXPECT_TRUE(Control().Navigate(Types::AboutPage, QStringLiteral("ticket"), NavigationLevel::Page));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(content_->Count(), 1);
    EXPECT_EQ(Control().TrailHistory().size(), 1);
    EXPECT_EQ(content_->Top()->parameter(), QVariant(QStringLiteral("ticket")));

    // A page that does not take the parameter is opened anew with it.
    QObject::connect(content_->Top(), &PageBase::viewUpdateRequested, content_->Top(),
                     [](ViewUpdate* update) { update->setAccepted(false); });
    // The page now declines the update. It is still asked first, so the spy on it reaches 2, and
    // then a second page of the same type opens with a trail of its own.
    EXPECT_TRUE(Control().Navigate(Types::AboutPage, QStringLiteral("other"), NavigationLevel::Page));
    EXPECT_EQ(updated.count(), 2);
    EXPECT_EQ(content_->Count(), 2);
    EXPECT_EQ(Control().TrailHistory().size(), 2);
    EXPECT_EQ(content_->Top()->parameter(), QVariant(QStringLiteral("other")));
}

// One row of the title bar table: the window and page situation to set up, then the state name and
// header margins expected from it.
struct BackButtonCase {
    const char* name;
    const char* windowState;
    int pages;    // content pages navigated at level Page
    bool overlay; // a Root page over the shell
    const char* state;
    double left;
    double top;
};

TEST_F(NavigationControlTest, TitleBarStateAndHeaderMarginFollowBackAndWindowWidth) {
    // In the narrow state the left margin follows back, not the number of buttons: -40 without it
    // and -80 with it, even for the overlay row whose state counts one button. In the wide state
    // it stays 0. The top margin is 50, but drops to 10 for an overlay page or for back in the
    // wide state.
    const BackButtonCase cases[] = {
        {"wide, no back", "WideState", 1, false, "AppTitleBar_NoActionBtn", 0, 50},
        {"wide, back", "WideState", 2, false, "AppTitleBar_OneActionBtn", 0, 10},
        {"narrow, no back", "NarrowState", 1, false, "AppTitleBar_OneActionBtn", -40, 50},
        {"narrow, back", "NarrowState", 2, false, "AppTitleBar_TwoActionBtn", -80, 50},
        {"narrow, overlay page", "NarrowState", 1, true, "AppTitleBar_OneActionBtn", -80, 10},
        {"wide, overlay page", "WideState", 1, true, "AppTitleBar_OneActionBtn", 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the control for each row; pages left from the row before would make back
        // available where the table expects none. The last row is cleaned up by the normal
        // TearDown.
        TearDown();
        SetUp();
        Control().setWindowState(QString::fromLatin1(c.windowState));
        Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
        if (c.pages > 1) Control().Navigate(Types::NetworkPage, {}, NavigationLevel::Page);
        if (c.overlay) Control().Navigate(Types::PicturePage, {}, NavigationLevel::Root);
        EXPECT_EQ(Control().TitleBarState(), QString::fromLatin1(c.state));
        EXPECT_EQ(Control().HeaderMarginLeft(), c.left);
        EXPECT_EQ(Control().HeaderMarginTop(), c.top);
        // Either a second content page or an overlay page is enough to go back, so a single
        // content page under an overlay counts too.
        const bool back = c.pages > 1 || c.overlay;
        EXPECT_EQ(Control().IsBackButtonVisible(), back);
        EXPECT_EQ(Control().CanGoBack(), back);
    }
}

TEST_F(NavigationControlTest, TheBackButtonShowsWhenOnlyTheReasonForOneButtonChanges) {
    // Narrow without back and wide with back both count one button.
    Control().setWindowState(QStringLiteral("NarrowState"));
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    ASSERT_EQ(Control().TitleBarState(), QStringLiteral("AppTitleBar_OneActionBtn"));
    ASSERT_FALSE(Control().IsBackButtonVisible());
    EXPECT_TRUE(Control().IsPaneToggleVisible());
    Control().setWindowState(QStringLiteral("WideState"));
    EXPECT_FALSE(Control().IsPaneToggleVisible());
    Control().Navigate(Types::NetworkPage, {}, NavigationLevel::Page);
    // The state name is the same as at the start, but the one button is now back and no longer the
    // pane toggle. Button visibility therefore can't be refreshed on a change of the state name
    // alone.
    EXPECT_EQ(Control().TitleBarState(), QStringLiteral("AppTitleBar_OneActionBtn"));
    EXPECT_TRUE(Control().IsBackButtonVisible());
}

TEST_F(NavigationControlTest, TileIdsOpenTheirPageIgnoringCase) {
    struct Case {
        QVariant id;
        bool shown;
        PageType page;
    } cases[] = {
        {QStringLiteral("M_NETWORK"), true, Types::NetworkPage},
        {QStringLiteral("m_Bing"), true, Types::BingImagePage},
        {QStringLiteral("m_donation"), true, Types::DonationPage},
        {QStringLiteral("m_unknown"), false, {}},
        {QStringLiteral("m_healthissues"), false, {}},
        {QVariant(6), false, {}},
        {QVariant(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toString().toStdString());
        // The rows share one control and the frame gets deeper with each page opened, so the depth
        // is read again for each row.
        const int before = Control().ContentFrame()->Depth();
        // Passing the control's own type means that the parameter names the target: M_NETWORK
        // opens the network page whatever its case. An unknown id, a number or a null value
        // returns false and leaves the frame as it was.
        EXPECT_EQ(Control().Navigate(Types::NavigationControl, c.id, NavigationLevel::Page), c.shown);
        if (c.shown) EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), c.page);
        else EXPECT_EQ(Control().ContentFrame()->Depth(), before);
    }
    EXPECT_FALSE(Control().Navigate(PageType(), {}, NavigationLevel::Page));
}

TEST_F(NavigationControlTest, ATileNavigationClosesThePageOverTheShell) {
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::Root);
    ASSERT_TRUE(Control().OverlayFrame()->HasPage());
    // While an overlay page is up, the shell below it is locked: breadcrumb and content frame are
    // disabled and the title bar background turns opaque. All three have to be undone when the
    // overlay goes, as checked after the tile navigation.
    EXPECT_FALSE(Control().IsBreadcrumbEnabled());
    EXPECT_FALSE(Control().ContentFrame()->IsEnabled());
    EXPECT_TRUE(Control().IsTitleBarBackgroundOpaque());
    QSignalSpy closing(overlay_->Top(), &PageBase::closingStarted);

    // The target belongs to the content frame, so the overlay page has to close first or the new
    // page would open hidden beneath it.
    EXPECT_TRUE(Control().Navigate(Types::NavigationControl, QStringLiteral("m_lockscreen"), NavigationLevel::Page));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(Control().OverlayFrame()->HasPage());
    EXPECT_TRUE(Control().IsBreadcrumbEnabled());
    EXPECT_TRUE(Control().ContentFrame()->IsEnabled());
    EXPECT_FALSE(Control().IsTitleBarBackgroundOpaque());
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::LockscreenPage);
}

TEST_F(NavigationControlTest, BackFromThePageOverTheShellRefreshesThePageBelow) {
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::Root);
    // A Root page is no part of a trail: history and breadcrumb still describe the background
    // page. Back is available all the same, because there is an overlay to close.
    EXPECT_EQ(Control().TrailHistory().size(), 1);
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::BackgroundPage)});
    EXPECT_TRUE(Control().CanGoBack());
    QSignalSpy refreshed(content_->Top(), &PageBase::refreshDataRequested);
    QSignalSpy animated(content_->Top(), &PageBase::backAnimationRequested);

    // This step closes the overlay and leaves the content frame alone. The page below was never
    // left, so it is told to refresh its data and play its back animation, once each.
    Control().GoBack();
    EXPECT_FALSE(Control().OverlayFrame()->HasPage());
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(animated.count(), 1);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    EXPECT_FALSE(Control().CanGoBack());
}

TEST_F(NavigationControlTest, TheUpdateWizardHidesTheMenuAndRefusesBackUntilItAllowsIt) {
    RootFrame frame;
    frame.SetNavigation(&Control());
    Services::NavigationService navigation(&frame, QString());
    // App is given the address of a local object, so the pointer is cleared at the end of the
    // test, before the service and the frame go out of scope.
    App::SetNavigationService(&navigation);

    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::AppUpdatePage, {}, NavigationLevel::Page);
    EXPECT_FALSE(Control().IsNavigationViewVisible());
    // There is a background page to return to, yet back is refused on the update page by the
    // control and by the root frame. GoBack checks this as well, so calling it directly changes
    // nothing.
    EXPECT_FALSE(Control().CanGoBack());
    EXPECT_FALSE(frame.CanGoBack());
    Control().GoBack();
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::AppUpdatePage);

    // Enabling back on the service lifts the refusal, and the root frame then passes its GoBack on
    // to the control.
    navigation.SetIsBackNavigationEnabled(true);
    EXPECT_TRUE(frame.CanGoBack());
    frame.GoBack();
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    App::SetNavigationService(nullptr);
}

TEST_F(NavigationControlTest, ReloadShowsTheCurrentPageAnewAndRereadsTheTitles) {
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage);
    auto* before = content_->Top();
    QSignalSpy closing(before, &PageBase::closingStarted);
    // Reload swaps the top page for a new one of the same type. The old page gets its closing
    // signal, and the depth stays at 2 because nothing is pushed.
    EXPECT_TRUE(Control().Reload());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(content_->Replaced(), 1);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::PicturePage);
    EXPECT_EQ(Control().ContentFrame()->Depth(), 2);
    EXPECT_EQ(Breadcrumb(), (QStringList{Title(Types::BackgroundPage), Title(Types::PicturePage)}));
}

TEST_F(NavigationControlTest, TheBreadcrumbOpensAPageOfTheTrail) {
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage);
    // The index counts from the left of the breadcrumb, so 0 is the first page of the trail. Index
    // 5 below lies past the end and is ignored.
    Control().breadcrumbItemClicked(0);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::BackgroundPage)});
    EXPECT_EQ(content_->Transitions().last(), PageFrame::Transition::SlideFromLeft);
    Control().breadcrumbItemClicked(5);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
}

struct BadgeCase {
    const char* name;
    QString audience;
    QString badge;
};

TEST_F(NavigationControlTest, TheBadgeShowsTheAudienceUnlessItIsStable) {
    // The audience is matched without its outer blanks and regardless of case, so "  preview "
    // finds the text for PREVIEW. Without such a text, each word gets a capital and the rest goes
    // to lower case: "insider FAST" becomes "Insider Fast". Stable and empty audiences give no
    // badge.
    const BadgeCase cases[] = {
        {"known audience, blanks and lower case", QStringLiteral("  preview "),
         Core::Resources::LocalizedStrings::Get(QStringLiteral("Audience_PREVIEW"))},
        {"audience without a text", QStringLiteral("beta"), QStringLiteral("Beta")},
        {"several words", QStringLiteral("insider FAST"), QStringLiteral("Insider Fast")},
        {"stable", QStringLiteral("Stable"), QString()},
        {"no audience", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data::Settings::GeneralSettingsContainer()->SetAudience(c.audience);
        // A new control for each row, because a stable audience doesn't clear an existing badge:
        // with a shared one, the stable row would still show "Insider Fast".
        NavigationControl control;
        EXPECT_EQ(control.BadgeText(), c.badge);
    }
    // Guards the first row, which would also pass if the lookup and the badge were both empty.
    ASSERT_FALSE(Core::Resources::LocalizedStrings::Get(QStringLiteral("Audience_PREVIEW")).isEmpty());

    // A stable audience leaves the badge as it was.
    Data::Settings::GeneralSettingsContainer()->SetAudience(QStringLiteral("beta"));
    Control().UpdateAppBadge();
    Data::Settings::GeneralSettingsContainer()->SetAudience(QStringLiteral("stable"));
    Control().UpdateAppBadge();
    EXPECT_EQ(Control().BadgeText(), QStringLiteral("Beta"));
}

TEST_F(NavigationControlTest, TheHighContrastRefreshReachesTheMenuAndBothPages) {
    Control().Navigate(Types::BackgroundPage, {}, NavigationLevel::Page);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::Root);
    QSignalSpy contentRefresh(content_->Top(), &PageBase::highContrastThemeRefreshRequested);
    QSignalSpy overlayRefresh(overlay_->Top(), &PageBase::highContrastThemeRefreshRequested);
    // The hook is shared by the whole process, so it is set back to null at the end and can't leak
    // into later tests.
    Shell::StandIns::IsHighContrast = [] { return true; };

    // With true the menu switches its contrast folder, but the content page hears nothing. The
    // call with false is the one that reaches the pages, including the one in the overlay.
    Control().RefreshHighContrastTheme(true);
    EXPECT_EQ(Menu().CurrentContrastFolder(), QStringLiteral("ContrastHigh"));
    EXPECT_EQ(contentRefresh.count(), 0);

    Control().RefreshHighContrastTheme(false);
    EXPECT_EQ(contentRefresh.count(), 1);
    EXPECT_EQ(overlayRefresh.count(), 1);
    Shell::StandIns::IsHighContrast = nullptr;
}

TEST_F(NavigationControlTest, TappingTheSelectedEntryUnderASubPageReturnsToItsPage) {
    Control().userControlLoading();
    ASSERT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    Control().Navigate(Types::PicturePage, {}, NavigationLevel::SubPage);
    auto* background = Menu().GetMenu(PageKey::Background);
    // The background entry is already selected while its sub-page is on show, so the click changes
    // no selection. The control has to navigate by itself here, where the network entry below gets
    // its page through the selection change.
    Control().menuItemClicked(background);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::BackgroundPage);
    EXPECT_EQ(Breadcrumb(), QStringList{Title(Types::BackgroundPage)});

    // Another entry opens its page through the selection.
    Control().menuItemClicked(Menu().GetMenu(PageKey::Network));
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::NetworkPage);
    EXPECT_TRUE(Menu().GetMenu(PageKey::Network)->IsSelected());
    EXPECT_FALSE(background->IsSelected());
}

TEST_F(NavigationControlTest, TheFooterEntriesStartTheTroubleshootingAndTheUpdateCheck) {
    int dialogs = 0;
    QList<std::pair<bool, bool>> checks;
    // Both hooks capture locals of this test by reference, so they must be cleared before it
    // returns.
    Shell::StandIns::ShowTroubleshootingDialog = [&] { ++dialogs; };
    Services::AppUpdateStateFeed::CheckUpdatesAvailability = [&](bool forced, bool silent) {
        checks.append({forced, silent});
    };
    Control().menuItemClicked(Menu().SettingHealthItem());
    Control().menuItemClicked(Menu().SettingAppUpdateItem());
    EXPECT_EQ(dialogs, 1);
    // One check was started, with forced true and silent false.
    EXPECT_EQ(checks, (QList<std::pair<bool, bool>>{{true, false}}));
    // Neither opens a page nor becomes the selection.
    EXPECT_FALSE(Control().ContentFrame()->HasPage());
    EXPECT_EQ(Menu().SelectedSettingsItem(), nullptr);
    Shell::StandIns::ShowTroubleshootingDialog = nullptr;
    Services::AppUpdateStateFeed::CheckUpdatesAvailability = nullptr;
}

TEST_F(NavigationControlTest, LoadingOpensThePageOfTheLaunchArgumentOnce) {
    RootFrame frame;
    frame.SetNavigation(&Control());
    Services::NavigationService navigation(&frame, QStringLiteral("m_about"));
    App::SetNavigationService(&navigation);
    // Loading and loaded both run while the data isn't ready, so the launch argument has to be
    // kept until later. SetIsDataReady(true) then opens its page, with m_about leading to the
    // about page.
    Control().userControlLoading();
    Control().userControlLoaded();
    // Pages read the settings: nothing opens before the data is migrated.
    EXPECT_TRUE(Control().ContentFrame()->CurrentPageType().isEmpty());
    navigation.SetIsDataReady(true);
    EXPECT_EQ(Control().ContentFrame()->CurrentPageType(), Types::AboutPage);
    // The argument is used up by the navigation; were it kept, a later load could open the same
    // page again.
    EXPECT_TRUE(navigation.LaunchArgument().isNull());
    EXPECT_TRUE(Control().IsNavigationViewVisible());
    EXPECT_TRUE(frame.IsInitialized());
    App::SetNavigationService(nullptr);
}

} // namespace
