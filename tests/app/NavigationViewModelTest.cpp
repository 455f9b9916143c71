/*
 * Runs the shell menu's view model against real settings, launchers and compiled-in icons, and
 * checks which entry is selected, which entries are visible and what they show. Selection goes in
 * by tile id, by page key or by the page being shown, and is read back from the menu and, for
 * SelectPage, from the stored page state. The update and health entries instead follow
 * process-wide sources that may report from another thread. Those sources, the contrast hook and
 * the application's navigation service are shared by all tests in the process, so what a test
 * changes there has to be put back.
 */
#include <QCoroTask>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/services/NavigationService.h"
#include "app/services/WindowCapabilities.h"
#include "app/services/AppUpdateStateFeed.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/NavigationViewModel.h"
#include "app/shell/RootFrame.h"
#include "app/shell/ShellStandIns.h"
#include "core/Health/HealthEngine.h"
#include "data/Settings.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/SettingsValue.h"
#include "platform/Notifications/TileStore.h"
#include "tests/app/ShellFakes.h"
#include "tests/app/ShellPages.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Core::Enums::PageKey;
using Models::ShellMenuItem;
using Services::AppUpdateState;
using Services::AppUpdateStateFeed;
using ViewModels::NavigationViewModel;

// The page state's stored value.
std::optional<Platform::SettingsValue> StoredPageKey() {
    // Reads the setting straight from the store and not through the menu, so a test sees what was
    // really written. The result is empty if nothing was.
    return Platform::AppData::ApplicationData::Current().LocalSettings().Lookup(
        QStringLiteral("PageState"), QStringLiteral("ShellPageSelectedSettings"));
}

class NavigationViewModelTest : public Brightmere::Test::AppDataHomeTest {
protected:
    // The update state and the contrast hook are static and outlive the fixture. A new menu starts
    // from the current update state, so a leftover PendingUpdates would make the update entry
    // visible in a later test.
    void TearDown() override {
        AppUpdateStateFeed::Publish(AppUpdateState::UpToDate);
        Shell::StandIns::IsHighContrast = nullptr;
        AppDataHomeTest::TearDown();
    }
};

struct TileIdCase {
    // May be null, which the test turns into a null QString; the empty literal covers the string
    // that is empty but not null.
    const char* id;
    std::optional<PageKey> entry; // none: GetMenu gives nothing
};

// GetMenu and SelectPage treat an unknown id differently: the first returns null, the second falls
// back to Background and stores that choice. The ids of the health and update entries count as
// unknown, and so does M_NETWORK, because case matters.
TEST_F(NavigationViewModelTest, TileIdsSelectTheirEntryAndEverythingElseTheFirstPage) {
    const TileIdCase cases[] = {
        {"m_background", PageKey::Background},
        {"m_lockscreen", PageKey::Lockscreen},
        {"m_bing", PageKey::BingImage},
        {"m_winspotlight", PageKey::WinSpotlightImage},
        {"m_network", PageKey::Network},
        {"m_about", PageKey::About},
        {"m_donation", PageKey::Donation},
        {"m_healthissues", std::nullopt},
        {"m_appupdate", std::nullopt},
        {"M_NETWORK", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "(none)");
        // A new menu for each id, so GetMenu is asked before this menu has been told to select
        // anything.
        NavigationViewModel menu;
        const QString id = c.id ? QString::fromLatin1(c.id) : QString();
        ShellMenuItem* found = menu.GetMenu(QVariant(id));
        if (c.entry) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Key(), *c.entry);
            // Looking up by id and by key must give the same object, not just an equal one.
            EXPECT_EQ(menu.GetMenu(*c.entry), found);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        menu.SelectPage(id);
        const PageKey selected = c.entry.value_or(PageKey::Background);
        ASSERT_NE(menu.SelectedSettingsItem(), nullptr);
        EXPECT_EQ(menu.SelectedSettingsItem()->Key(), selected);
        // The page key is stored as its 32-bit integer value, so renumbering PageKey would change
        // the meaning of settings already written.
        EXPECT_EQ(StoredPageKey(), Platform::SettingsValue(static_cast<std::int32_t>(selected)));
    }
    NavigationViewModel menu;
    // A number is not taken as a page key: the variant form accepts an id in text.
    EXPECT_EQ(menu.GetMenu(QVariant(4)), nullptr);
    // The conditional entries are no page entries.
    EXPECT_EQ(menu.GetMenu(PageKey::HealthIssues), nullptr);
    EXPECT_EQ(menu.GetMenu(PageKey::AppUpdate), nullptr);
}

TEST_F(NavigationViewModelTest, TheEntriesComeInTheirFixedOrderWithTheirPages) {
    NavigationViewModel menu;
    QList<PageKey> keys;
    QList<PageType> pages;
    for (auto* item : menu.SettingsItems()) {
        keys << item->Key();
        pages << item->TargetViewType();
        EXPECT_TRUE(item->IsNavigationMenu());
        EXPECT_FALSE(item->Name().isEmpty());
        EXPECT_FALSE(item->IconName().isEmpty());
    }
    EXPECT_EQ(keys, (QList<PageKey>{PageKey::Background, PageKey::Lockscreen, PageKey::BingImage,
                                    PageKey::WinSpotlightImage, PageKey::Network, PageKey::About, PageKey::Donation}));
    EXPECT_EQ(pages, (QList<PageType>{PageTypes::BackgroundPage, PageTypes::LockscreenPage, PageTypes::BingImagePage,
                                      PageTypes::WinSpotlightImagePage, PageTypes::NetworkPage, PageTypes::AboutPage,
                                      PageTypes::DonationPage}));
    // The two conditional entries are not part of SettingsItems(). They have names from the start
    // but stay hidden until their source reports something.
    for (auto* item : {menu.SettingHealthItem(), menu.SettingAppUpdateItem()}) {
        EXPECT_FALSE(item->IsNavigationMenu());
        EXPECT_FALSE(item->IsVisible());
        EXPECT_FALSE(item->Name().isEmpty());
    }
}

TEST_F(NavigationViewModelTest, WhereNothingCanBeGivenTheDonationEntryIsLeftOut) {
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(true);
    // It has to be a named object: a temporary would be destroyed at the end of this statement,
    // before the menu is made.
    const Brightmere::Test::CanGive cannot(false);
    // The temporary menu lives until the end of the full expression, which is just long enough to
    // read the entry it owns.
    EXPECT_FALSE(NavigationViewModel().GetMenu(PageKey::Donation)->IsVisible());
    // The user's choice stays stored.
    EXPECT_TRUE(Data::Settings::GeneralSettingsContainer()->IsDonationMenuActivated());
}

// Two things can show the entry: the stored switch, or its page being the current one. The first
// block runs with the switch off, so visibility there comes from the page alone; the rest runs
// with the switch turned on again.
TEST_F(NavigationViewModelTest, TheDonationEntryShowsWhenSwitchedOnOrWhileItsPageIsShown) {
    const Brightmere::Test::CanGive can(true);
    EXPECT_TRUE(NavigationViewModel().GetMenu(PageKey::Donation)->IsVisible());
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(false);
    {
        NavigationViewModel menu;
        auto* donation = menu.GetMenu(PageKey::Donation);
        EXPECT_FALSE(donation->IsVisible());
        menu.UpdateSelectedMenuItemFrom(PageTypes::DonationPage);
        EXPECT_TRUE(donation->IsVisible());
        EXPECT_TRUE(donation->IsSelected());
        // A refresh works visibility out again, and must not hide the entry while its page is
        // still shown.
        menu.Refresh();
        EXPECT_TRUE(donation->IsVisible());
        menu.UpdateSelectedMenuItemFrom(PageTypes::BackgroundPage);
        EXPECT_FALSE(donation->IsVisible());
        EXPECT_FALSE(donation->IsSelected());
        EXPECT_TRUE(menu.GetMenu(PageKey::Background)->IsSelected());
        // A page without an entry changes nothing.
        menu.UpdateSelectedMenuItemFrom(PageTypes::PicturePage);
        EXPECT_EQ(menu.SelectedSettingsItem()->Key(), PageKey::Background);
    }
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(true);
    NavigationViewModel menu;
    EXPECT_TRUE(menu.GetMenu(PageKey::Donation)->IsVisible());
    // Leaving for another page hides the entry only if the switch is off; here it is on, so the
    // entry stays.
    menu.UpdateSelectedMenuItemFrom(PageTypes::NetworkPage);
    EXPECT_TRUE(menu.GetMenu(PageKey::Donation)->IsVisible());
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(false);
    // The menu is refreshed after the setting changes, so that the new value is taken up.
    menu.Refresh();
    EXPECT_FALSE(menu.GetMenu(PageKey::Donation)->IsVisible());
}

TEST_F(NavigationViewModelTest, TrySelectPageOfTheSelectedEntryShowsItsPageAgain) {
    // This test joins the real control, root frame and service. They are declared in the order
    // they depend on each other, so each is destroyed before the one it points to.
    Controls::NavigationControl control;
    Brightmere::Test::ShellPages pages(control.ContentFrame());
    RootFrame frame;
    frame.SetNavigation(&control);
    Services::NavigationService navigation(&frame, QString());
    navigation.SetIsDataReady(true);
    App::SetNavigationService(&navigation);
    // The shell has loaded: the frame is ready for the navigation service.
    control.userControlLoading();
    control.userControlLoaded();
    auto& menu = *control.ViewModel();

    const auto* first = menu.SelectedSettingsItem();
    // An unknown id leaves the selection where it was.
    menu.TrySelectPage(QStringLiteral("m_nothing"));
    EXPECT_EQ(menu.SelectedSettingsItem(), first);
    menu.TrySelectPage(QStringLiteral("m_network"));
    EXPECT_EQ(control.ContentFrame()->CurrentPageType(), PageTypes::NetworkPage);
    // Both spies are made after the first move to the network page, so they count only what the
    // repeated request causes: one update of the page on top, and no change of selection.
    QSignalSpy updated(pages.Top(), &PageBase::viewUpdateRequested);
    QSignalSpy selection(&menu, &NavigationViewModel::selectedSettingsItemChanged);
    menu.TrySelectPage(QStringLiteral("m_network"));
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return updated.count() == 1; }));
    EXPECT_EQ(selection.count(), 0);
    // The service is a local, so the application must let go of its address before the function
    // returns.
    App::SetNavigationService(nullptr);
}

// Every entry's picture, footer entries first, for the contrast in force.
QList<QUrl> MenuIcons(const NavigationViewModel& menu) {
    // The footer entries are added by hand because SettingsItems() does not contain them.
    QList<QUrl> icons{menu.SettingHealthItem()->IconUri(), menu.SettingAppUpdateItem()->IconUri()};
    for (const auto* item : menu.SettingsItems()) icons << item->IconUri();
    return icons;
}

// A picture address names a compiled-in file ("qrc:/x" is the resource ":/x").
void ExpectEveryIconIsAResource(const NavigationViewModel& menu, const QString& folder) {
    for (const QUrl& icon : MenuIcons(menu)) {
        EXPECT_EQ(icon.scheme(), QStringLiteral("qrc")) << icon.toString().toStdString();
        // The slashes on both sides make the folder match as a whole path segment and not as part
        // of a longer name.
        EXPECT_TRUE(icon.path().contains(QStringLiteral("/") + folder + QStringLiteral("/")))
            << icon.toString().toStdString();
        const QFileInfo file(QStringLiteral(":") + icon.path());
        EXPECT_TRUE(file.exists() && file.size() > 0) << icon.toString().toStdString();
    }
}

TEST_F(NavigationViewModelTest, IconsFollowTheContrastAndReloadBetweenHighContrastSchemes) {
    NavigationViewModel menu;
    EXPECT_EQ(menu.CurrentContrastFolder(), QStringLiteral("ContrastStandard"));
    EXPECT_TRUE(menu.SettingsItems().at(0)->IconUri().toString().endsWith(QStringLiteral("ContrastStandard/Background.svg")));
    EXPECT_TRUE(menu.SettingHealthItem()->IconUri().toString().endsWith(QStringLiteral("ContrastStandard/Warning.svg")));
    EXPECT_TRUE(menu.SettingAppUpdateItem()->IconUri().toString().endsWith(QStringLiteral("ContrastStandard/Update.svg")));
    ExpectEveryIconIsAResource(menu, QStringLiteral("ContrastStandard"));

    // Changing the hook alone moves no icon; the refresh that follows reads it and switches the
    // folder.
    Shell::StandIns::IsHighContrast = [] { return true; };
    auto* network = menu.GetMenu(PageKey::Network);
    QSignalSpy once(network, &ShellMenuItem::iconUriChanged);
    menu.RefreshHighContrastTheme();
    EXPECT_EQ(once.count(), 1);
    EXPECT_TRUE(network->IconUri().toString().endsWith(QStringLiteral("ContrastHigh/Network.svg")));
    ExpectEveryIconIsAResource(menu, QStringLiteral("ContrastHigh"));

    // Another high-contrast scheme: the same address, cleared and set again.
    QSignalSpy twice(network, &ShellMenuItem::iconUriChanged);
    menu.RefreshHighContrastTheme();
    // An unchanged address would raise no signal and the old picture would stay, so the address is
    // emptied first. That gives two signals: one for clearing, one for setting it again.
    EXPECT_EQ(twice.count(), 2);
    EXPECT_TRUE(network->IconUri().toString().endsWith(QStringLiteral("ContrastHigh/Network.svg")));
}

TEST_F(NavigationViewModelTest, TheUpdateEntryFollowsOnlyUpToDateAndPendingUpdates) {
    NavigationViewModel menu;
    auto* update = menu.SettingAppUpdateItem();
    // Only two states decide: PendingUpdates shows the entry and UpToDate hides it. The others
    // keep what was there, which is why Error appears twice: visible after PendingUpdates, still
    // hidden after UpToDate.
    const std::pair<AppUpdateState, bool> steps[] = {
        {AppUpdateState::PendingUpdates, true}, {AppUpdateState::Checking, true}, {AppUpdateState::Updating, true},
        {AppUpdateState::Error, true},          {AppUpdateState::Updated, true},  {AppUpdateState::UpToDate, false},
        {AppUpdateState::Error, false},
    };
    for (const auto& [state, visible] : steps) {
        // Published on the menu's own thread, the state is applied before the call returns, so no
        // wait is needed.
        AppUpdateStateFeed::Publish(state);
        EXPECT_EQ(update->IsVisible(), visible) << static_cast<int>(state);
    }
    // A new menu starts from the driver's current state.
    AppUpdateStateFeed::Publish(AppUpdateState::PendingUpdates);
    NavigationViewModel later;
    EXPECT_TRUE(later.SettingAppUpdateItem()->IsVisible());
}

TEST_F(NavigationViewModelTest, StateChangesFromAnotherThreadReachTheMenuOnItsThread) {
    NavigationViewModel menu;
    // Set by the property handler, and true if that handler ran on the menu's thread.
    std::atomic<bool> applied{false};
    auto sub = menu.SettingAppUpdateItem()->PropertyChanged.Subscribe(
        [&](const QString&) { applied = QThread::currentThread() == menu.thread(); });
    std::unique_ptr<QThread> driver(QThread::create([] { AppUpdateStateFeed::Publish(AppUpdateState::PendingUpdates); }));
    driver->start();
    // This joins the worker without running the event loop here. The change has been published but
    // is still queued, so the entry must be hidden on the next line and appears once WaitUntil
    // lets events through.
    driver->wait();
    EXPECT_FALSE(menu.SettingAppUpdateItem()->IsVisible());
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return menu.SettingAppUpdateItem()->IsVisible(); }));
    EXPECT_TRUE(applied);

    Core::Health::AppHealthStateChangeEventArgs issues;
    issues.SetHasIssues(true);
    // The lambda takes issues by reference, which holds because wait() ends the thread while
    // issues is still in scope.
    std::unique_ptr<QThread> health(
        QThread::create([&] { Core::Health::HealthEngine::AppHealthChange().Raise(issues); }));
    health->start();
    health->wait();
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return menu.SettingHealthItem()->IsVisible(); }));
    // A null argument carries no state, so the entry keeps the visibility it had.
    menu.HealthEngine_AppHealthChange(nullptr);
    EXPECT_TRUE(menu.SettingHealthItem()->IsVisible());
}

TEST_F(NavigationViewModelTest, ADisposedMenuNoLongerListens) {
    NavigationViewModel menu;
    menu.Dispose();
    // Disposing twice must do no harm. The publish below comes from the same thread, so a menu
    // still listening would already have changed when it is checked.
    menu.Dispose();
    EXPECT_TRUE(menu.IsDisposed());
    AppUpdateStateFeed::Publish(AppUpdateState::PendingUpdates);
    EXPECT_FALSE(menu.SettingAppUpdateItem()->IsVisible());
}

TEST_F(NavigationViewModelTest, PinWritesThePagesLauncherAndUnpinRemovesIt) {
    NavigationViewModel menu;
    auto* network = menu.GetMenu(PageKey::Network);
    const QString launcher = Platform::Notifications::SecondaryTiles::LauncherPath(QStringLiteral("m_network"));
    // IsPin mirrors the launcher on disk as of the last refresh, so each step refreshes before
    // reading it.
    menu.Refresh();
    EXPECT_FALSE(network->IsPin());

    QCoro::waitFor(menu.PinMenuToStartActionAsync(network));
    EXPECT_TRUE(QFileInfo::exists(launcher));
    menu.Refresh();
    EXPECT_TRUE(network->IsPin());
    EXPECT_FALSE(menu.GetMenu(PageKey::About)->IsPin());

    QCoro::waitFor(menu.UnpinMenuToStartActionAsync(network));
    EXPECT_FALSE(QFileInfo::exists(launcher));
    menu.Refresh();
    EXPECT_FALSE(network->IsPin());

    // Anything but an entry is ignored.
    QObject other;
    // Nothing is checked afterwards: the point is that a foreign object and a null pointer both
    // let the task run to its end.
    QCoro::waitFor(menu.PinMenuToStartActionAsync(&other));
    QCoro::waitFor(menu.PinMenuToStartActionAsync(nullptr));

    // The menu's own entry points run in the background and announce the end.
    QSignalSpy finished(&menu, &NavigationViewModel::pinStateChanged);
    // Returns before the work is done, so the test waits for the signal. The launcher was removed
    // above, so finding it again proves that this call wrote it.
    menu.pinMenuToStart(network);
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(QFileInfo::exists(launcher));
}

TEST_F(NavigationViewModelTest, NamesAreReadAgainOnRefresh) {
    NavigationViewModel menu;
    auto* about = menu.GetMenu(PageKey::About);
    // The expected name is taken from the menu itself and not from a literal, so the test does not
    // depend on the language in use.
    const QString name = about->Name();
    about->SetName(QStringLiteral("stale"));
    menu.SettingHealthItem()->SetName(QString());
    // Restores names from their source, for page entries and footer entries alike, whether they
    // were overwritten or emptied.
    menu.RefreshUI();
    EXPECT_EQ(about->Name(), name);
    EXPECT_FALSE(menu.SettingHealthItem()->Name().isEmpty());
}

} // namespace
