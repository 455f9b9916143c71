/*
 * Drives the shell around two page frames: the content frame for menu pages and their sub-pages,
 * and an overlay frame for root pages shown over it. Navigate and GoBack move between pages and
 * keep the frames, the breadcrumb trails in history_, the menu selection and the title bar in
 * step. A selection in the menu comes back through a signal and leads to Navigate. Start-up waits
 * for the navigation service and its data before the first page is chosen. After unloading, the
 * view model is gone while the control may live on.
 */
#include "app/shell/NavigationControl.h"

#include <QPointer>
#include <memory>

#include "app/services/CurrentApp.h"
#include "app/services/NavigationService.h"
#include "app/services/AppUpdateStateFeed.h"
#include "app/shell/ShellStandIns.h"
#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Controls {

using Core::Enums::PageKey;
using Core::Resources::LocalizedStrings;
using Models::ShellMenuItem;

namespace {
// The two window states the shell acts on. Another value leaves the pane toggle as it is.
const QString kWide = QStringLiteral("WideState");
const QString kNarrow = QStringLiteral("NarrowState");

// Null until the application object has made the service, so callers test it and look it up afresh
// instead of keeping it.
Services::NavigationService* Navigation() { return Services::CurrentApp::Navigation(); }

// Must run before the frame navigates, goes back or clears, while the page being left is still its
// current one.
void CloseIfPage(PageFrame* frame) {
    if (auto* page = frame->CurrentPage()) page->Closing();
}

// "preview channel" → "Preview Channel".
QString TitleCase(const QString& text) {
    // Skipping empty parts keeps word[0] valid: two spaces in a row would otherwise give an empty
    // word.
    QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (auto& word : words) word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}
} // namespace

NavigationControl::NavigationControl(QObject* parent)
    : QObject(parent), contentFrame_(new PageFrame(this)), overlayFrame_(new PageFrame(this)),
      viewModel_(new ViewModels::NavigationViewModel(this)) {
    // Both frames feed the same signal because CanGoBack depends on both.
    connect(contentFrame_, &PageFrame::stackChanged, this, &NavigationControl::canGoBackChanged);
    connect(overlayFrame_, &PageFrame::stackChanged, this, &NavigationControl::canGoBackChanged);
    connect(contentFrame_, &PageFrame::navigationFailed, this, &NavigationControl::navigationFailed);
    connect(overlayFrame_, &PageFrame::navigationFailed, this, &NavigationControl::navigationFailed);
    // The menu's selection opens its page, whoever made it.
    connect(viewModel_, &ViewModels::NavigationViewModel::selectedSettingsItemChanged, this,
            [this] { NavigationViewControl_SelectionChanged(viewModel_ ? viewModel_->SelectedSettingsItem() : nullptr); });
    appName_ = LocalizedStrings::Get(QStringLiteral("AppStoreName"));
    UpdateAppBadge();
}

NavigationControl::~NavigationControl() = default;

bool NavigationControl::BackNavigationEnabled() const {
    auto* navigation = Navigation();
    // Without a service nothing can have switched going back off, so it counts as enabled.
    return !navigation || navigation->IsBackNavigationEnabled();
}

bool NavigationControl::CanGoBack() const {
    // An open overlay page can be closed even when the content frame has no earlier page.
    return BackNavigationEnabled() && (contentFrame_->CanGoBack() || overlayFrame_->HasPage());
}

QString NavigationControl::TitleOf(const PageType& pageType) const {
    // The page type is itself the start of the resource key: a type "AboutPage" reads
    // "AboutPage/Title".
    return LocalizedStrings::Get(pageType + QStringLiteral("/Title"));
}

// Emits only on a real change, so callers may set a flag again without waking QML bindings.
void NavigationControl::SetFlag(bool& field, bool value, void (NavigationControl::*signal)()) {
    if (field == value) return;
    field = value;
    Q_EMIT(this->*signal)();
}

// The level picks the frame: Root uses the overlay, Page and SubPage the content frame. Page
// starts a new trail, SubPage extends or cuts the last one. The new page joins its trail, the
// breadcrumb and the menu selection only after the frame has made it, and false is returned when
// no page was opened.
bool NavigationControl::Navigate(const PageType& requestedType, const QVariant& parameter, NavigationLevel level) {
    if (requestedType.isEmpty()) return false;
    PageFrame* target = level == NavigationLevel::Root ? overlayFrame_ : contentFrame_;
    if (level == NavigationLevel::Root) SetFlag(paneToggleVisible_, false, &NavigationControl::paneToggleVisibleChanged);

    PageType type = requestedType;
    if (type == PageTypes::NavigationControl) {
        // A secondary-tile id: open that entry's page.
        if (parameter.typeId() != QMetaType::QString || !viewModel_) return false;
        const QString tileId = parameter.toString();
        ShellMenuItem* entry = nullptr;
        // Keys are turned into tile ids and compared, not the other way round; the first match is
        // taken. Without a match the call ends before a page is closed.
        for (auto* item : viewModel_->SettingsItems()) {
            if (Core::Extensions::ToSecondaryTileId(item->Key()).compare(tileId, Qt::CaseInsensitive) == 0) {
                entry = item;
                break;
            }
        }
        if (!entry) return false;
        type = entry->TargetViewType();
        // The overlay is emptied first, so that its page does not cover the entry's page and the
        // content frame is enabled again.
        if (overlayFrame_->HasPage()) {
            CloseOverlayPage();
            UpdateNavigationBackButtonState();
        }
    }

    // A page of the same type already on show gets the parameter first. If it takes it, there is
    // no new page, no page view and no new trail entry; if it declines, it is closed and replaced
    // like another page.
    if (target->HasPage() && target->CurrentPageType() == type) {
        if (auto* page = target->CurrentPage(); page && page->UpdateView(parameter)) return true;
    }

    CloseIfPage(target);
    Core::Telemetry::TrackPageView(type);

    bool result = false;
    switch (level) {
    case NavigationLevel::Root:
        result = overlayFrame_->Navigate(type, parameter, PageFrame::Transition::Suppressed);
        // Runs even when the frame failed to make the page; CloseOverlayPage in the failure branch
        // below then enables the content frame and the breadcrumb again.
        OverlayFrame_Navigated();
        break;
    case NavigationLevel::SubPage:
        // history_ is a list of trails, each holding the page types from its first page down to
        // the one shown. With the trail [Network, Proxy], going to Network finds index 0, adds an
        // empty trail and slides from the left; once the page is made the list reads [Network,
        // Proxy], [Network]. A page not yet in the trail slides from the right and is appended to
        // it.
        if (!history_.isEmpty()) {
            const Trail& last = history_.last();
            PageFrame::Transition effect = PageFrame::Transition::SlideFromRight;
            const auto index = last.indexOf(type);
            if (index >= 0) {
                // Back to a page of the trail: a new trail up to it.
                const Trail shorter = last.mid(0, index);
                // The shortened trail is copied before this append, which may move the list's
                // storage and leave last dangling; last must not be read from here on.
                history_.append(shorter);
                // The breadcrumb is cut to the same length as the new trail; the target's own
                // title is added again after the page is made.
                while (viewModel_ && viewModel_->PermanentBreadcumbBarItems().size() > shorter.size())
                    viewModel_->RemoveLastBreadcrumb();
                effect = PageFrame::Transition::SlideFromLeft;
            }
            result = contentFrame_->Navigate(type, parameter, effect);
            break;
        }
        // A sub-page with no page before it starts its own trail.
        [[fallthrough]];
    case NavigationLevel::Page:
        if (viewModel_) viewModel_->ClearBreadcrumbs();
        // The trail stays empty until the page is made, which is how the failure branch recognises
        // it.
        history_.append(Trail());
        result = contentFrame_->Navigate(type, parameter, PageFrame::Transition::Default);
        break;
    }

    if (!result) {
        // The page was not made: the shell shows what it showed before.
        if (level == NavigationLevel::Root) {
            CloseOverlayPage();
        } else if (!history_.isEmpty() && history_.last().isEmpty()) {
            // An empty last trail was begun by this call and never got its page. It is dropped,
            // and the titles of the trail before it are put back; keepHistory is true so that this
            // trail does not grow while it is being read.
            history_.removeLast();
            if (!history_.isEmpty())
                for (const auto& shown : history_.last()) AddPermanentBreadcumbBarItem(shown, true);
        }
        UpdateNavigationBackButtonState();
        return false;
    }
    // Root pages lie over the shell and have neither a breadcrumb nor a menu entry.
    if (level != NavigationLevel::Root) {
        AddPermanentBreadcumbBarItem(type, false);
        if (viewModel_) viewModel_->UpdateSelectedMenuItemFrom(type);
    }
    if (requestedType == PageTypes::AppUpdatePage) {
        // Must follow OverlayFrame_Navigated, which makes the navigation view visible. With going
        // back switched off, GoBack returns at once until the service allows it again.
        SetFlag(navigationViewVisible_, false, &NavigationControl::navigationViewVisibleChanged);
        if (auto* navigation = Navigation()) navigation->SetIsBackNavigationEnabled(false);
    }
    // Comes last, as it reads the frames and the back setting that may just have changed.
    UpdateNavigationBackButtonState();
    return result;
}

void NavigationControl::AddPermanentBreadcumbBarItem(const PageType& pageType, bool keepHistory) {
    // With keepHistory the type is already in the trail and only its title is shown again;
    // otherwise it joins the last trail, which is made if there is none.
    if (!keepHistory) {
        if (history_.isEmpty()) history_.append(Trail());
        history_.last().append(pageType);
    }
    if (viewModel_) viewModel_->AppendBreadcrumb(TitleOf(pageType));
}

// Undoes what OverlayFrame_Navigated set, except for the navigation view's visibility. The back
// button is not updated here, so callers do that afterwards.
void NavigationControl::CloseOverlayPage() {
    CloseIfPage(overlayFrame_);
    overlayFrame_->Clear();
    SetFlag(overlayTitleStripVisible_, false, &NavigationControl::overlayTitleStripVisibleChanged);
    SetFlag(titleBarBackgroundOpaque_, false, &NavigationControl::titleBarBackgroundOpaqueChanged);
    SetFlag(breadcrumbEnabled_, true, &NavigationControl::breadcrumbEnabledChanged);
    contentFrame_->SetEnabled(true);
}

// While the overlay is up, the content frame and the breadcrumb are disabled so that the page
// beneath cannot be used.
void NavigationControl::OverlayFrame_Navigated() {
    SetFlag(breadcrumbEnabled_, false, &NavigationControl::breadcrumbEnabledChanged);
    contentFrame_->SetEnabled(false);
    if (!Core::Device::Is21H1OrHigher())
        SetFlag(overlayTitleStripVisible_, true, &NavigationControl::overlayTitleStripVisibleChanged);
    if (overlayFrame_->HasPage())
        SetFlag(titleBarBackgroundOpaque_, true, &NavigationControl::titleBarBackgroundOpaqueChanged);
    // The shell may still be hidden for a notification's route; see userControlLoaded.
    SetFlag(navigationViewVisible_, true, &NavigationControl::navigationViewVisibleChanged);
}

// An overlay page is closed before the content frame goes back, so one call takes one step. Either
// way the content page that comes into view plays its back animation and is counted as a page
// view.
void NavigationControl::GoBack() {
    if (!BackNavigationEnabled()) return;
    if (!contentFrame_->CanGoBack() && !overlayFrame_->HasPage()) return;
    if (overlayFrame_->HasPage()) {
        CloseOverlayPage();
        SetFlag(navigationViewVisible_, true, &NavigationControl::navigationViewVisibleChanged);
        // Works only after the overlay is closed, as ApplyWindowState does nothing before that. It
        // restores the pane toggle that Navigate hid and picks up a window state that changed
        // meanwhile.
        ApplyWindowState(windowState_);
        RefreshCurrentView();
    } else {
        CloseIfPage(contentFrame_);
        contentFrame_->GoBack();
        if (!history_.isEmpty()) {
            Trail& last = history_.last();
            // With the trails [About], [Network, Proxy], the first step back leaves [About],
            // [Network] and drops one title. The second finds a single page, removes the whole
            // trail and rebuilds the breadcrumb from [About].
            if (last.size() > 1) {
                // indexOf finds the first match, which is the last entry here: Navigate cuts a
                // trail when its target is already in it, so no type occurs twice.
                last.removeAt(last.indexOf(last.last()));
                if (viewModel_) viewModel_->RemoveLastBreadcrumb();
            } else {
                history_.removeLast();
                if (viewModel_) viewModel_->ClearBreadcrumbs();
                if (!history_.isEmpty()) {
                    for (const auto& type : history_.last()) AddPermanentBreadcumbBarItem(type, true);
                }
            }
        }
        // The selection signal this may raise opens nothing when the entry's page is already the
        // current one.
        if (viewModel_) viewModel_->UpdateSelectedMenuItemFrom(contentFrame_->CurrentPageType());
    }
    if (auto* page = contentFrame_->CurrentPage()) page->StartBackAnimation();
    Core::Telemetry::TrackPageView(contentFrame_->CurrentPageType());
    UpdateNavigationBackButtonState();
}

// Works out the title bar from the window state, the overlay and the back setting, and signals
// only what differs from the last result. Call it after a change to one of these.
void NavigationControl::UpdateNavigationBackButtonState() {
    const bool overlay = overlayFrame_->HasPage();
    const bool wide = windowState_ == kWide;
    const bool narrow = !overlay && windowState_ == kNarrow;
    const bool back = BackNavigationEnabled() && (contentFrame_->CanGoBack() || overlay);

    // Counts the buttons and so indexes names: a narrow window that can go back has two, a wide
    // one that can go back has one. An open overlay takes the pane button away.
    const int buttons = (back ? 1 : 0) + (narrow ? 1 : 0);
    static const QString names[] = {QStringLiteral("AppTitleBar_NoActionBtn"), QStringLiteral("AppTitleBar_OneActionBtn"),
                                    QStringLiteral("AppTitleBar_TwoActionBtn")};
    const QString& state = names[buttons];

    // Narrow with back gives -80 and 50, wide with back 0 and 10, wide without back 0 and 50. The
    // margins are signalled before the early return below, since they can change while the title
    // bar state stays the same.
    const double left = wide ? 0.0 : (back ? -80.0 : -40.0);
    const double top = narrow ? 50.0 : (!wide ? 10.0 : (back ? 10.0 : 50.0));
    if (left != headerMarginLeft_ || top != headerMarginTop_) {
        headerMarginLeft_ = left;
        headerMarginTop_ = top;
        Q_EMIT headerMarginChanged();
    }

    // The back flag is compared too: one button may be the back button in
    // one state and the pane button in the other.
    if (state == titleBarState_ && overlay == lastOverlay_ && back == lastBack_) return;
    lastOverlay_ = overlay;
    lastBack_ = back;
    if (titleBarState_ != state) {
        titleBarState_ = state;
        Q_EMIT titleBarStateChanged();
    }
    const bool changed = backEnabled_ != back || backButtonVisible_ != back;
    backEnabled_ = back;
    backButtonVisible_ = back;
    if (changed) Q_EMIT backButtonChanged();
}

// Looks up the texts again and has the content frame make its page anew, after closing the old
// one. Trails hold page types, not titles, so the breadcrumb can be rewritten in place; the loop
// stops at the shorter of the two lists. Returns what the frame reports.
bool NavigationControl::Reload() {
    const QString name = LocalizedStrings::Get(QStringLiteral("AppStoreName"));
    if (name != appName_) {
        appName_ = name;
        Q_EMIT appNameChanged();
    }
    UpdateAppBadge();
    if (viewModel_) viewModel_->RefreshUI();
    CloseIfPage(contentFrame_);
    const bool result = contentFrame_->Reload();
    if (viewModel_ && !history_.isEmpty()) {
        const Trail& last = history_.last();
        for (int i = 0; i < viewModel_->PermanentBreadcumbBarItems().size() && i < last.size(); ++i)
            viewModel_->SetBreadcrumb(i, TitleOf(last.at(i)));
    }
    return result;
}

void NavigationControl::RefreshCurrentView() {
    if (auto* page = overlayFrame_->CurrentPage()) page->RefreshData();
    if (auto* page = contentFrame_->CurrentPage()) page->RefreshData();
}

void NavigationControl::RefreshAppTitleUI() {
    if (overlayFrame_->HasPage())
        SetFlag(titleBarBackgroundOpaque_, true, &NavigationControl::titleBarBackgroundOpaqueChanged);
}

void NavigationControl::LoadLogo() {
    // The address arrives through a callback, and the signal is sent only when it differs from the
    // logo on show.
    Shell::StandIns::LoadBitmapImage(this, QStringLiteral("Files/Assets/Square44x44Logo.png"), [this](const QUrl& logo) {
        if (logo == logoSource_) return;
        logoSource_ = logo;
        Q_EMIT logoSourceChanged();
    });
}

void NavigationControl::RefreshHighContrastTheme(bool logoOnly) {
    if (!logoOnly) RefreshAppTitleUI();
    LoadLogo();
    if (viewModel_) viewModel_->RefreshHighContrastTheme();
    // With logoOnly, as during loading, the open pages are left alone; the logo and the menu have
    // been renewed by now.
    if (logoOnly) return;
    if (auto* page = overlayFrame_->CurrentPage()) page->RefreshHighContrastTheme();
    if (auto* page = contentFrame_->CurrentPage()) page->RefreshHighContrastTheme();
}

// The audience from the settings comes first. Without one the flight identifier decides: "Stable"
// is empty once the word is removed and gives STABLE, as does no identifier, while "beta" gives
// PREVIEW.
void NavigationControl::UpdateAppBadge() {
    QString audience = Data::Settings::GeneralSettingsContainer()->Audience();
    if (!audience.isNull()) audience = audience.toUpper().trimmed();
    if (audience.isEmpty()) {
        const auto flight = Core::Application::FlightIdentifier();
        QString rest = flight ? flight->trimmed() : QString();
        rest.remove(QStringLiteral("stable"), Qt::CaseInsensitive);
        audience = rest.isEmpty() ? QStringLiteral("STABLE") : QStringLiteral("PREVIEW");
    }
    if (audience.compare(QStringLiteral("STABLE"), Qt::CaseInsensitive) == 0) return;
    // string keys: Audience_PREVIEW
    const QString key = QStringLiteral("Audience_") + audience;
    QString text = LocalizedStrings::Get(key);
    // An audience without a text of its own shows its name: "PREVIEW CHANNEL" becomes "Preview
    // Channel".
    if (text.isEmpty()) text = TitleCase(audience);
    if (text != badgeText_) {
        badgeText_ = text;
        Q_EMIT badgeTextChanged();
    }
}

void NavigationControl::setWindowState(const QString& state) {
    if (state == windowState_) return;
    windowState_ = state;
    Q_EMIT windowStateChanged();
    ApplyWindowState(state);
    // The pane's display mode changes with the window state.
    UpdateNavigationBackButtonState();
}

void NavigationControl::ApplyWindowState(const QString& state) {
    // The toggle stays hidden under an overlay page; GoBack calls this again with the stored state
    // once the page is closed.
    if (overlayFrame_->HasPage()) return;
    if (state == kWide) SetFlag(paneToggleVisible_, false, &NavigationControl::paneToggleVisibleChanged);
    else if (state == kNarrow) SetFlag(paneToggleVisible_, true, &NavigationControl::paneToggleVisibleChanged);
}

QString NavigationControl::TitleBarActivity() const {
    return windowActive_ ? QStringLiteral("AppTitleBar_Active") : QStringLiteral("AppTitleBar_Inactive");
}

void NavigationControl::windowActivated(bool active) {
    if (active == windowActive_) return;
    windowActive_ = active;
    Q_EMIT titleBarActivityChanged();
}

// The window's content is made inside the first activation, before the
// application object makes the navigation service: what reads the service
// waits for the end of that activation.
void NavigationControl::WhenNavigationServiceMade(std::function<void()> work) {
    // Without an application object there is no service to wait for, so the work runs at once and
    // must cope with a null service.
    if (!Services::CurrentApp::Instance() || Navigation()) {
        work();
        return;
    }
    // Queued on this object: Qt runs the work after control returns to the event loop and drops it
    // if the control is destroyed first.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void NavigationControl::userControlLoading() {
    if (Shell::StandIns::HighContrast()) RefreshHighContrastTheme(true);
    QPointer<NavigationControl> self(this);
    WhenNavigationServiceMade([self] {
        if (!self) return;
        // The theme service is made with the navigation service.
        if (self->logoSource_.isEmpty()) self->LoadLogo();
        auto* navigation = Navigation();
        // Pages read the settings: the first one opens once the data is migrated.
        if (navigation && !navigation->IsDataReady()) {
            // The lambda needs its own connection to end it, but that is known only once connect
            // returns. The shared pointer lets the stored lambda see the value assigned
            // afterwards.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(navigation, &Services::NavigationService::ReadinessChanged, self,
                                  [self, navigation, connection] {
                                      if (!self || !navigation->IsDataReady()) return;
                                      // Disconnected after the first ready signal, so that a later
                                      // one does not choose a first page again or clear a new
                                      // launch argument.
                                      QObject::disconnect(*connection);
                                      self->SelectFirstPage();
                                  });
        } else {
            self->SelectFirstPage();
        }
    });
    ApplyWindowState(windowState_);
}

// Selecting an entry is enough to open its page, as the selection signal leads to Navigate. The
// launch argument is cleared in either case, so it is used at most once.
void NavigationControl::SelectFirstPage() {
    auto* navigation = Navigation();
    if (viewModel_ && !viewModel_->SelectedSettingsItem())
        viewModel_->SelectPage(navigation ? navigation->LaunchArgument() : QString());
    if (navigation) navigation->SetLaunchArgument(QString());
}

void NavigationControl::userControlLoaded() {
    QPointer<NavigationControl> self(this);
    WhenNavigationServiceMade([self] {
        if (!self) return;
        auto* navigation = Navigation();
        // A notification's route is about to show its page over the shell.
        if (!navigation || !navigation->IsToastActionRunning())
            self->SetFlag(self->navigationViewVisible_, true, &NavigationControl::navigationViewVisibleChanged);
        else
            self->ShowNavigationViewAfterToastRoute(navigation);
        self->UpdateNavigationBackButtonState();
        Q_EMIT self->loaded();
    });
}

// A route that ends with nothing over the shell (no update wizard here, a
// viewer that could not be made) must not leave an empty window behind.
void NavigationControl::ShowNavigationViewAfterToastRoute(Services::NavigationService* navigation) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(navigation, &Services::NavigationService::ToastActionRunningChanged, this,
                          [this, navigation, connection] {
                              if (navigation->IsToastActionRunning()) return;
                              QObject::disconnect(*connection);
                              // With an overlay page open, the visibility stays as Navigate left
                              // it, which for the update page means hidden.
                              if (!overlayFrame_->HasPage())
                                  SetFlag(navigationViewVisible_, true, &NavigationControl::navigationViewVisibleChanged);
                          });
}

void NavigationControl::userControlUnloaded() {
    if (!viewModel_) return;
    viewModel_->Dispose();
    // Deleted later, so that a call still running in the view model can finish. The pointer is
    // cleared at once, which is why other methods test it.
    viewModel_->deleteLater();
    viewModel_ = nullptr;
    Q_EMIT viewModelChanged();
}

void NavigationControl::requestBack() {
    // Sent for the gesture itself, whether or not there is a page to go back to.
    Q_EMIT backGestured();
    if (auto* navigation = Navigation()) navigation->GoBack();
    else GoBack();
}

void NavigationControl::backButtonClicked() { GoBack(); }

void NavigationControl::breadcrumbItemClicked(int index) {
    // The index counts within the last trail, which is the one the breadcrumb shows; SubPage then
    // cuts that trail at the chosen page.
    if (history_.isEmpty() || index < 0 || index >= history_.last().size()) return;
    Navigate(history_.last().at(index), {}, NavigationLevel::SubPage);
}

void NavigationControl::NavigationViewControl_SelectionChanged(ShellMenuItem* item) {
    if (!item) return;
    // The selection also follows pages opened in other ways. Without this check such a page would
    // be opened a second time.
    if (contentFrame_->HasPage() && contentFrame_->CurrentPageType() == item->TargetViewType()) return;
    if (item->IsNavigationMenu()) Navigate(item->TargetViewType(), {}, NavigationLevel::Page);
}

void NavigationControl::menuItemClicked(QObject* object) {
    auto* item = qobject_cast<ShellMenuItem*>(object);
    if (!item || !viewModel_) return;
    // A new selection opens its page through the signal, so menuItemTapped then finds that page
    // current and does not navigate again. Clicking the entry already selected sends no signal and
    // is left to menuItemTapped.
    if (item->IsNavigationMenu() && item != viewModel_->SelectedSettingsItem()) viewModel_->SetSelectedSettingsItem(item);
    menuItemTapped(item->keyValue());
}

void NavigationControl::menuItemTapped(int keyValue) {
    if (!viewModel_) return;
    const auto key = static_cast<PageKey>(keyValue);
    switch (key) {
    case PageKey::None:
    case PageKey::About:
    case PageKey::Background:
    case PageKey::Lockscreen:
    case PageKey::BingImage:
    case PageKey::WinSpotlightImage:
    case PageKey::Network:
    case PageKey::Donation: {
        // The selected entry while one of its sub-pages is shown: back to its page.
        ShellMenuItem* selected = viewModel_->SelectedSettingsItem();
        // With Network selected and one of its sub-pages on show, a tap on Network opens its own
        // page on a new trail. A tap while that page is already shown does nothing.
        if (selected && selected->Key() == key && contentFrame_->CurrentPageType() != selected->TargetViewType() &&
            selected->IsNavigationMenu())
            Navigate(selected->TargetViewType(), {}, NavigationLevel::Page);
        break;
    }
    case PageKey::HealthIssues:
        Core::Telemetry::TrackAction(QStringLiteral("Troubleshooting"), QStringLiteral("OpenWizardFromShellMenu"));
        // The dialog function may be unset; the action is then recorded and nothing opens.
        if (Shell::StandIns::ShowTroubleshootingDialog) Shell::StandIns::ShowTroubleshootingDialog();
        break;
    case PageKey::AppUpdate:
        Core::Telemetry::TrackAction(QStringLiteral("AppUpdateManagement"), QStringLiteral("OpenFromShellMenu"));
        if (Services::AppUpdateStateFeed::CheckUpdatesAvailability)
            Services::AppUpdateStateFeed::CheckUpdatesAvailability(true, false);
        break;
    }
}

void NavigationControl::contextMenuOpening() {
    if (viewModel_) viewModel_->Refresh();
}

void NavigationControl::pinMenuItem(QObject* item) {
    // An object that is not a menu entry, null included, is ignored.
    if (viewModel_ && qobject_cast<ShellMenuItem*>(item)) viewModel_->pinMenuToStart(item);
}

void NavigationControl::unpinMenuItem(QObject* item) {
    if (viewModel_ && qobject_cast<ShellMenuItem*>(item)) viewModel_->unpinMenuToStart(item);
}

} // namespace Quorvel::BrightmereApp::Controls
