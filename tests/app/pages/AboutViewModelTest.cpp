/*
 * Tests the view models behind the about, donation and update pages against real settings, with
 * the root frame, the outside actions and the update driver under the tests' control. A test
 * changes a view model or raises an update event, then checks the stored setting, the view model's
 * flags and the navigation calls recorded by the frame. Many effects arrive through the event
 * loop, so they are awaited with WaitUntil, while effects that must not happen are checked after
 * running the pending events. The replaced actions are static and shared by the whole process, so
 * they have to be put back after each test.
 */
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <QCoroSignal>
#include <gtest/gtest.h>
#include <thread>

#include "../ShellFakes.h"
#include "app/App.h"
#include "app/dialogs/ContentDialog.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/DialogPresenter.h"
#include "app/helpers/ApplicationLanguages.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/donation/DonationViewModel.h"
#include "app/pages/update/AppUpdateViewModel.h"
#include "app/services/NavigationService.h"
#include "app/shell/NavigationViewModel.h"
#include "app/shell/ShellMenuItem.h"
#include "app/services/ThemeService.h"
#include "app/theme/WindowTheme.h"
#include "core/Enums/PageKey.h"
#include "core/Device/Device.h"
#include "core/Purchases.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "data/Startup.h"
#include "platform/WaitFor.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Core::Enums::PrivacyMode;
using Data::Enums::ApplicationTheme;
using Dialogs::DialogPresenter;
using Services::AppUpdateRoad;
using Services::AppUpdateState;
using ViewModels::AboutViewModel;
using ViewModels::AppUpdateViewModel;
using ViewModels::DonationItem;
using ViewModels::DonationViewModel;

namespace {

// The program-wide pages over real settings, a navigation service over a
// recording root frame, and the window's dialog queue.
class AboutPagesTest : public AppDataHomeTest {
protected:
    // Settings are initialised before anything that reads them, and the hooks guard is in place
    // before the navigation service is registered. The display check is replaced by one that
    // finishes at once and reports no change, so a test that does not care about it never waits
    // for a display.
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Data::Startup::Initialize();
        guard_.emplace();
        service_.emplace(&frame_, QString());
        App::SetNavigationService(&*service_);
        frame_.SetInitialized();
        service_->SetIsDataReady(true);
        DialogPresenter::Instance()->attachHost();
        // Both actions are kept here so that TearDown can put them back, whichever of them a test
        // replaces.
        displayCheck_ = AboutViewModel::UpdateDisplayResolutionIfRequiredAction;
        optimalSize_ = AboutViewModel::UpdateOptimalSizeAction;
        AboutViewModel::UpdateDisplayResolutionIfRequiredAction = []() -> QCoro::Task<std::pair<bool, QSizeF>> {
            co_return std::pair<bool, QSizeF>{false, QSizeF()};
        };
    }
    // An open dialog is hidden and waited for while the host is still attached, so that it can
    // finish closing. After that the replaced actions go, since they may hold references to local
    // variables of a test that has already ended.
    void TearDown() override {
        if (auto* open = DialogPresenter::Instance()->current()) open->hide();
        EXPECT_TRUE(WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() == nullptr; }));
        QCoreApplication::processEvents();
        DialogPresenter::Instance()->detachHost();
        AboutViewModel::UpdateDisplayResolutionIfRequiredAction = displayCheck_;
        AboutViewModel::UpdateOptimalSizeAction = optimalSize_;
        AboutViewModel::OpenFeedbackDialogAction = {};
        AppUpdateRoad::IsAvailableAction = {};
        AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction = {};
        // The network mock was built on the bus, so it goes first.
        nm_.reset();
        bus_.reset();
        service_.reset();
        guard_.reset();
        AppDataHomeTest::TearDown();
    }
    static Dialogs::ContentDialog* Shown() { return DialogPresenter::Instance()->current(); }
    // Counts exact matches over the whole test, not since the last check, which is why later
    // checks expect 2 for a second call or still 1 when nothing was added.
    int Calls(const QString& call) const { return int(frame_.Calls().count(call)); }

    // Declared before service_, which keeps a pointer to it: members are destroyed in reverse
    // order, so the frame outlives the service.
    FakeRootFrame frame_;
    std::optional<ShellHooksGuard> guard_;
    std::optional<Services::NavigationService> service_;
    std::optional<PrivateBus> bus_;
    std::optional<NetworkManagerMock> nm_;
    decltype(AboutViewModel::UpdateDisplayResolutionIfRequiredAction) displayCheck_;
    decltype(AboutViewModel::UpdateOptimalSizeAction) optimalSize_;
};

// The option is a number: 0 is light, 1 is dark, and 2 stands for the default, which follows the
// desktop.
TEST_F(AboutPagesTest, TheThemeChoiceIsStoredAndRepaintsTheWindow) {
    Data::Settings::GeneralSettingsContainer()->SetApplicationTheme(ApplicationTheme::Default);
    Infrastructure::ThemeService theme(nullptr);
    AboutViewModel vm;
    EXPECT_EQ(vm.SelectedAppThemeOption(), 2);
    const QColor lightWindow = Themes::WindowTheme::ColorsFor(false, false).window;
    const QColor darkWindow = Themes::WindowTheme::ColorsFor(true, false).window;

    // Two real changes, to 1 and to 0, give two signals; choosing 0 again must not add a third.
    QSignalSpy option(&vm, &AboutViewModel::selectedAppThemeOptionChanged);
    vm.SetSelectedAppThemeOption(1);
    EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->ApplicationTheme(), ApplicationTheme::Dark);
    EXPECT_EQ(Themes::WindowTheme::Instance()->RequestedTheme(), Themes::ElementTheme::Dark);
    EXPECT_EQ(Themes::WindowTheme::Instance()->window(), darkWindow);
    vm.SetSelectedAppThemeOption(0);
    EXPECT_EQ(Themes::WindowTheme::Instance()->window(), lightWindow);
    EXPECT_EQ(option.count(), 2);
    vm.SetSelectedAppThemeOption(0); // already current: nothing
    EXPECT_EQ(option.count(), 2);
    // Any other number is the desktop's theme.
    vm.SetSelectedAppThemeOption(7);
    EXPECT_EQ(vm.SelectedAppThemeOption(), 2);
    EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->ApplicationTheme(), ApplicationTheme::Default);
    // Back on the default, the service must be watching the desktop's theme again.
    EXPECT_TRUE(theme.IsWatchingForThemeChanging());
}

// Switching from full to basic takes two setter calls, so in between either both flags are set or
// neither is. Whichever comes first, the mode must end as Basic both in the telemetry and in the
// settings.
TEST_F(AboutPagesTest, OnePrivacyChoiceArrivesAsTwoFlagsInEitherOrder) {
    struct Case {
        const char* name;
        bool basicFirst;
    } cases[] = {{"basic then full", true}, {"full then basic", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left Basic in both places, so both are set back to Full for this one.
        Data::Settings::GeneralSettingsContainer()->SetPrivacyMode(PrivacyMode::Full);
        Core::Telemetry::SetPrivacyMode(PrivacyMode::Full);
        AboutViewModel vm;
        ASSERT_TRUE(vm.IsTelemetryFullEnabled());
        if (c.basicFirst) {
            vm.SetIsTelemetryBasicEnabled(true);
            vm.SetIsTelemetryFullEnabled(false);
        } else {
            vm.SetIsTelemetryFullEnabled(false);
            vm.SetIsTelemetryBasicEnabled(true);
        }
        EXPECT_EQ(Core::Telemetry::PrivacyMode(), PrivacyMode::Basic);
        EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->PrivacyMode(), PrivacyMode::Basic);
        // A new visit of the page shows the stored choice.
        AboutViewModel again;
        EXPECT_TRUE(again.IsTelemetryBasicEnabled());
        EXPECT_FALSE(again.IsTelemetryFullEnabled());
        EXPECT_FALSE(again.IsTelemetryDisabled());
        // A refresh only reads: setting the flags again from the stored mode must not write a
        // different mode back.
        again.Refresh();
        EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->PrivacyMode(), PrivacyMode::Basic);
    }
}

TEST_F(AboutPagesTest, TheDisplaySwitchIsRefusedDuringACheckAndAFailedCheckEnds) {
    // Holds the display check open: the check waits for this timer, which does not run until the
    // test starts it.
    QTimer gate;
    gate.setSingleShot(true);
    bool fail = false;
    // The coroutine uses the lambda's captures after it resumes, so the lambda must outlive it;
    // the static action keeps it until TearDown. The fail flag is read only after the wait, when
    // the gate opens.
    AboutViewModel::UpdateDisplayResolutionIfRequiredAction = [&]() -> QCoro::Task<std::pair<bool, QSizeF>> {
        co_await qCoro(&gate, &QTimer::timeout);
        if (fail) throw std::runtime_error("no display");
        co_return std::pair<bool, QSizeF>{false, QSizeF()};
    };
    auto* general = Data::Settings::GeneralSettingsContainer();
    general->SetHasDynamicDisplayManagement(false);
    AboutViewModel vm;
    // The new value is stored right away, while the check it starts is still held at the gate.
    vm.SetHasDynamicDisplayManagement(true);
    EXPECT_TRUE(vm.IsDisplayResolutionUpdateInProgress());
    EXPECT_TRUE(general->HasDynamicDisplayManagement());

    // Refused: nothing stored, and the switch is told to show the kept value.
    QSignalSpy shown(&vm, &AboutViewModel::hasDynamicDisplayManagementChanged);
    // The switch on screen has already moved, so the refusal has to signal a change although the
    // value stays true; otherwise the two would disagree.
    vm.SetHasDynamicDisplayManagement(false);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(vm.HasDynamicDisplayManagement());
    EXPECT_TRUE(general->HasDynamicDisplayManagement());
    // Started only now that the check is waiting, because a timeout fired earlier would be missed.
    // With 0 it fires on the next turn of the event loop, inside WaitUntil.
    gate.start(0);
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsDisplayResolutionUpdateInProgress(); }));

    // The exception has to clear the progress flag too, or each later change would be refused. The
    // setting is not rolled back: it keeps the new value, false.
    fail = true;
    vm.SetHasDynamicDisplayManagement(false);
    EXPECT_TRUE(vm.IsDisplayResolutionUpdateInProgress());
    gate.start(0);
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsDisplayResolutionUpdateInProgress(); }));
    EXPECT_FALSE(general->HasDynamicDisplayManagement());
}

TEST_F(AboutPagesTest, TheLanguageListKeepsItsSelectionAcrossRefreshes) {
    // Set before the view model is created, so that its first selection is this language.
    Helpers::ApplicationLanguages::SetPrimaryLanguageOverride(QStringLiteral("en-US"));
    AboutViewModel vm;
    ASSERT_GE(vm.AppLanguageItems().size(), 2);
    EXPECT_TRUE(vm.AppLanguageItems().first()->Key().isEmpty()); // the system's language first
    auto* selected = vm.SelectedAppLanguageItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Key(), QStringLiteral("en-US"));
    // The list holds pointers, so the comparison after the refreshes asks for the very same items
    // and not just equal keys.
    const auto before = vm.AppLanguageItems();
    QSignalSpy selection(&vm, &AboutViewModel::selectedAppLanguageItemChanged);
    vm.Refresh();
    vm.Refresh();
    EXPECT_EQ(vm.AppLanguageItems(), before);
    EXPECT_EQ(vm.SelectedAppLanguageItem(), selected);
    EXPECT_EQ(selection.count(), 0);

    // Choosing the system's language removes the override and reloads the about page.
    vm.SetSelectedAppLanguageItem(vm.AppLanguageItems().first());
    EXPECT_TRUE(Helpers::ApplicationLanguages::PrimaryLanguageOverride().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("Reload AboutPage")) == 1; }));
    // A null selection must be ignored and not taken as a choice: the system's language stays
    // selected.
    vm.SetSelectedAppLanguageItem(nullptr); // nothing
    EXPECT_EQ(vm.SelectedAppLanguageItem(), vm.AppLanguageItems().first());
}

TEST_F(AboutPagesTest, TheDonationSwitchesHideAndShowTheMenuEntry) {
    // A build with a payment page, where the entry can lead somewhere.
    const Brightmere::Test::CanGive can(true);
    auto* general = Data::Settings::GeneralSettingsContainer();
    // On before the menu is built, so that the entry starts out visible.
    general->SetIsDonationMenuActivated(true);
    ViewModels::NavigationViewModel menu;
    auto* entry = menu.GetMenu(Core::Enums::PageKey::Donation);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsVisible());

    AboutViewModel about;
    about.SetIsDonationMenuActivated(false);
    EXPECT_FALSE(general->IsDonationMenuActivated());
    // The frame only records the request and refreshes nothing, so the test refreshes the menu
    // itself afterwards.
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("RefreshMenu")) == 1; }));
    menu.Refresh();
    EXPECT_FALSE(entry->IsVisible());
    // The about page's donation box shows from its next refresh.
    EXPECT_FALSE(about.IsDonationContentShowed());
    about.Refresh();
    EXPECT_TRUE(about.IsDonationContentShowed());

    DonationViewModel donation;
    EXPECT_FALSE(donation.IsMenuActivated());
    donation.SetIsMenuActivated(true);
    EXPECT_TRUE(general->IsDonationMenuActivated());
    // The donation page's own switch leaves the menu to its next refresh.
    QCoreApplication::processEvents();
    // Still the one call from the about page's switch.
    EXPECT_EQ(Calls(QStringLiteral("RefreshMenu")), 1);
    menu.Refresh();
    EXPECT_TRUE(entry->IsVisible());

    // The thank-you box's choice: the shown page follows, the menu (as after
    // the page's switch) at its next refresh.
    DonationItem::SetDonationMenuActivated(false);
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("RefreshCurrentView")) == 1; }));
    EXPECT_FALSE(general->IsDonationMenuActivated());
    DonationItem::SetDonationMenuActivated(true);
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("RefreshCurrentView")) == 2; }));
    EXPECT_TRUE(general->IsDonationMenuActivated());
    QCoreApplication::processEvents();
    // Neither choice in the thank-you box added a menu refresh; both asked only for the current
    // view.
    EXPECT_EQ(Calls(QStringLiteral("RefreshMenu")), 1);
}

TEST_F(AboutPagesTest, PaymentAmountsUseAPointWhateverTheLanguage) {
    // A default-constructed QLocale is the current default, kept here to be restored at the end.
    // German writes a comma as its decimal sign, so an amount formatted with the default locale
    // would fail the checks below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The rows settle which separator is the decimal one: the comma in "1.234,5 €", which gives
    // 1234.5, but the point in "$1,234.50". The single comma in "¥1,200" groups thousands. A zero
    // price, or one without digits, gives no amount.
    struct Case {
        const char* price;
        std::optional<QString> amount;
    } cases[] = {
        {"3,50 €", QStringLiteral("3.50")},   {"$1,234.50", QStringLiteral("1234.50")},
        {"1.234,5 €", QStringLiteral("1234.5")}, {"¥1,200", QStringLiteral("1200")},
        {"15", QStringLiteral("15")},         {"-", std::nullopt},
        {"0,00 €", std::nullopt},             {"Not available", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(DonationItem::PaymentAmount(QString::fromUtf8(c.price)), c.amount);
    }

    // The whole road: a coffee's shown price opens the payment page with it.
    const QString savedPage = DonationItem::PaymentPage;
    auto savedLaunch = Core::Purchases::LaunchUriAction;
    QList<QUrl> opened;
    // Records the address and reports success without opening anything.
    Core::Purchases::LaunchUriAction = [&](const QUrl& address) -> QCoro::Task<bool> {
        opened << address;
        co_return true;
    };
    DonationItem::PaymentPage = QStringLiteral("https://pay.example/maker");
    DonationItem coffee(QStringLiteral("Donate_CoffeeSmall"), QStringLiteral("c"), 14, QStringLiteral("Small"));
    // The shown price is all the item has to go on: "3,50 €" must become a last path part of 3.50.
    coffee.SetPrice(QStringLiteral("3,50 €"));
    Platform::WaitFor(coffee.MakeDonationActionAsync());
    // No price is set on this item, and it still has to open the page with 15.
    DonationItem payment(QStringLiteral("Donate_PayPayl"), QStringLiteral("p"), 22, QStringLiteral("Any"));
    Platform::WaitFor(payment.MakeDonationActionAsync());
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://pay.example/maker/3.50")),
                                   QUrl(QStringLiteral("https://pay.example/maker/15"))}));

    // No page named at build time: the offer says so and stays off.
    DonationItem::PaymentPage.clear();
    {
        // The view model is created after the page address was cleared, and the block ends its
        // life before the address is restored.
        DonationViewModel vm;
        auto* last = vm.DonationItems().last();
        EXPECT_EQ(last->Identifier(), QStringLiteral("Donate_PayPayl"));
        EXPECT_FALSE(last->IsAvailable());
        EXPECT_FALSE(last->Price().isEmpty());
        // The Store offers never load here: each ends unavailable with "-".
        ASSERT_TRUE(WaitUntil([&] { return !vm.DonationItems().first()->IsLoading(); }));
        // The first four items are the Store offers; the payment item was checked above as the
        // last one.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(vm.DonationItems().at(i)->IsAvailable());
            EXPECT_EQ(vm.DonationItems().at(i)->Price(), QStringLiteral("-"));
        }
        // Loading again over "-" shows no text while the ring turns.
        vm.DonationItems().first()->SetIsLoading(true);
        EXPECT_TRUE(vm.DonationItems().first()->Price().isEmpty());
    }
    DonationItem::PaymentPage = savedPage;
    // The replacement refers to the local list of opened addresses, so it must be gone before the
    // test returns.
    Core::Purchases::LaunchUriAction = savedLaunch;
    QLocale::setDefault(saved);
}

TEST_F(AboutPagesTest, UpdateStatesSetTheFlagsOnTheGuiThread) {
    AboutViewModel vm;
    EXPECT_FALSE(vm.IsAppUpdateManagementAvailable()); // no update road here
    struct Step {
        AppUpdateState state;
        bool checking, applying, available;
    } steps[] = {
        {AppUpdateState::Checking, true, false, false},  {AppUpdateState::PendingUpdates, false, false, true},
        {AppUpdateState::Checking, true, false, true},   {AppUpdateState::Error, false, false, true},
        {AppUpdateState::Updating, false, true, true},   {AppUpdateState::Updated, false, false, false},
    };
    // The steps run in order on one view model, so a flag can carry over: the second Checking
    // keeps the updates available because PendingUpdates came before it, Error keeps them as well,
    // and Updated clears them.
    for (const auto& step : steps) {
        SCOPED_TRACE(int(step.state));
        // The driver announces from its own thread.
        std::thread([&] { AppUpdateRoad::StateChange().Raise(step.state); }).join();
        // The thread has ended by now, but the flags change on the GUI thread, so its event loop
        // has to run first.
        ASSERT_TRUE(WaitUntil([&] {
            return vm.IsCheckingUpdates() == step.checking && vm.IsApplyingUpdates() == step.applying &&
                   vm.IsAppUpdatesAvailable() == step.available;
        }));
    }
    // The last step left the checking flag off, so a state that still got through after Dispose
    // would show.
    vm.Dispose();
    AppUpdateRoad::StateChange().Raise(AppUpdateState::Checking);
    QCoreApplication::processEvents();
    EXPECT_FALSE(vm.IsCheckingUpdates());
}

TEST_F(AboutPagesTest, ATicketFromALinkOpensOnlyOnceTheUserAgrees) {
    std::vector<std::optional<Dialogs::TicketItem>> opened;
    // Records each ticket that would open a dialog; an empty optional stands for a new one.
    AboutViewModel::OpenFeedbackDialogAction = [&](std::optional<Dialogs::TicketItem> ticket) -> QCoro::Task<> {
        opened.push_back(ticket);
        co_return;
    };
    AboutViewModel vm;
    // Offline: the message alone.
    bus_.emplace();
    nm_.emplace(*bus_);
    // The action stays suspended while its message is open, so the task is kept and the button
    // pressed before waiting for it. Waiting first would never end.
    auto offline = vm.SendFeedbackAction(QVariant());
    ASSERT_TRUE(WaitUntil([] { return Shown() != nullptr; }));
    Shown()->press(static_cast<int>(Dialogs::ContentDialogButton::Close));
    Platform::WaitFor(std::move(offline));
    EXPECT_TRUE(opened.empty());

    nm_->Wired();
    // The connection change takes time to be noticed, and until then the action would still take
    // the offline path.
    ASSERT_TRUE(WaitUntil([] {
        return Core::Device::NetworkConnectivityLevel() == Platform::Network::NetworkConnectivityLevel::InternetAccess;
    }));
    const Dialogs::TicketItem linked(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"),
                                     QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"), true);
    struct Case {
        const char* name;
        int press;
        bool opens;
    } cases[] = {{"declined", static_cast<int>(Dialogs::ContentDialogButton::Secondary), false},
                 {"agreed", static_cast<int>(Dialogs::ContentDialogButton::Primary), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        auto asking = vm.SendFeedbackAction(QVariant::fromValue(linked));
        ASSERT_TRUE(WaitUntil([] { return Shown() != nullptr; }));
        Shown()->press(c.press);
        Platform::WaitFor(std::move(asking));
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened.front(), linked);
        }
        // The next row waits for a dialog to appear, and without this pause it could take the
        // closing one for its own.
        ASSERT_TRUE(WaitUntil([] { return Shown() == nullptr; }));
    }
    // A ticket of the program's own (no link) and a new one open at once.
    opened.clear();
    // The same id and key with only the last flag changed, so that flag alone explains why nobody
    // is asked.
    const Dialogs::TicketItem own(linked.Id().toString(), linked.Key().toString(), false);
    Platform::WaitFor(vm.SendFeedbackAction(QVariant::fromValue(own)));
    // A value that is not a ticket counts as none and opens a new one.
    Platform::WaitFor(vm.SendFeedbackAction(QStringLiteral("anything")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], own);
    EXPECT_FALSE(opened[1].has_value());
}

TEST_F(AboutPagesTest, TheUpdateWizardFollowsTheDriver) {
    AppUpdateViewModel vm;
    using Services::PackageUpdateProgress;
    PackageUpdateProgress downloading;
    downloading.Status.PackageUpdateState = 1;
    // 1,610,612,736 bytes are 1.5 GB and 536,870,912 bytes are 0.5 GB, counting 1,024 to each
    // step. On its own the smaller amount would read as 512 MB, so finding 0.5 shows that it took
    // the total's unit.
    downloading.Status.PackageDownloadSizeInBytes = 1'610'612'736;
    downloading.Status.PackageBytesDownloaded = 536'870'912;
    downloading.Status.TotalDownloadProgress = 0.33;
    std::thread([&] { AppUpdateRoad::Progress().Raise(downloading); }).join();
    ASSERT_TRUE(WaitUntil([&] { return vm.TotalDownloadProgress() == 0.33; }));
    // Both amounts in the total's unit.
    EXPECT_TRUE(vm.Status().contains(QStringLiteral("GB"))) << vm.Status().toStdString();
    // The decimal sign depends on the locale, so both are accepted.
    EXPECT_TRUE(vm.Status().contains(QStringLiteral("0.5")) || vm.Status().contains(QStringLiteral("0,5")))
        << vm.Status().toStdString();

    // A failed mandatory update offers only the retry.
    std::thread([] { AppUpdateRoad::Abort().Raise(true); }).join();
    ASSERT_TRUE(WaitUntil([&] { return vm.IsAborted() && vm.HasMandatoryUpdates(); }));
    EXPECT_EQ(vm.Status(), AppUpdateViewModel::StatusText({4, 0, 0, 0}, true));
    int checks = 0;
    // Only forced checks are counted, so the retry has to ask for one explicitly. The action is in
    // place before the retry calls it.
    AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction = [&](bool force, bool) -> QCoro::Task<> {
        if (force) ++checks;
        co_return;
    };
    vm.RetryAction();
    // The failure and its text are cleared at once, before the new check has run.
    EXPECT_FALSE(vm.IsAborted());
    EXPECT_TRUE(vm.Status().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return checks == 1; }));

    // Up to date: the wizard closes, with back navigation on again.
    service_->SetIsBackNavigationEnabled(false);
    frame_.SetCanGoBack(true);
    std::thread([] { AppUpdateRoad::StateChange().Raise(AppUpdateState::UpToDate); }).join();
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("GoBack")) == 1; }));
    EXPECT_TRUE(service_->IsBackNavigationEnabled());
    // Other states change nothing; after Dispose nothing arrives.
    AppUpdateRoad::StateChange().Raise(AppUpdateState::Checking);
    // Disposing twice must do no more than once, and the abort raised afterwards must leave the
    // flag as it is.
    vm.Dispose();
    vm.Dispose();
    AppUpdateRoad::Abort().Raise(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(vm.IsAborted());
}

// Nothing left to install closes the wizard as its Cancel does: the usage
// event sent says so in its action.
TEST_F(AboutPagesTest, UpToDateLeavesTheWizardCountedAsItsCancel) {
    // Telemetry is sent to this local server and full reporting is turned on before the wizard
    // exists, so its usage event can be read back.
    HttpFixtureServer ingestion;
    ingestion.Route("POST", "/logs", FixtureResponse::Json("{}", 200));
    Platform::Analytics::AnalyticsClient::SetIngestionEndpoint(ingestion.BaseUrl());
    Core::Telemetry::SetPrivacyMode(PrivacyMode::Full);
    frame_.SetCanGoBack(true);
    AppUpdateViewModel vm;
    std::thread([] { AppUpdateRoad::StateChange().Raise(AppUpdateState::UpToDate); }).join();
    // The recorded GoBack shows that the wizard has handled the state; only then is it worth
    // flushing the events.
    ASSERT_TRUE(WaitUntil([&] { return Calls(QStringLiteral("GoBack")) == 1; }));
    Core::Telemetry::Flush();
    std::vector<std::string> actions;
    for (const auto& log : SentLogs(ingestion))
        if (log.value("name", std::string()) == "UserAction.AppUpdateManagement")
            actions.push_back(log["properties"].value("Action", std::string()));
    // Comparing the whole list also fails when the event was sent twice or not at all.
    EXPECT_EQ(actions, std::vector<std::string>{"ManuallyCancel"});
}

} // namespace
