/*
 * Registers itself as the window's content, shows the splash until it is dismissed, and passes the
 * shell's calls on to the navigation control. That control is attached later through
 * SetNavigation, so the forwarding calls do nothing or return false until then. Its first loaded
 * signal starts the splash image and the network watch.
 */
#include "app/shell/RootFrame.h"

#include <QMetaObject>

#include "app/shell/ShellStandIns.h"
#include "app/base/WindowContent.h"
#include "core/Device/Device.h"
#include "core/Health/HealthEngine.h"
#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp {

RootFrame::RootFrame(QQuickItem* parent) : QQuickItem(parent) { WindowContent::SetCurrent(this); }

void RootFrame::LoadSplash() {
    if (!splashVisible_) return;
    Shell::StandIns::LoadBitmapImage(this, QStringLiteral("Files/Assets/SplashScreen.png"), [this](const QUrl& splash) {
        // A contrast refresh loads the image again; the same URL is not announced twice.
        if (splash == splashSource_) return;
        splashSource_ = splash;
        Q_EMIT splashSourceChanged();
    });
}

RootFrame::~RootFrame() {
    // The handler captures this frame, so the subscription goes before anything else is torn down.
    networkSubscription_.Reset();
    // A frame registered after this one must stay current.
    if (WindowContent::Current() == this) WindowContent::SetCurrent(nullptr);
}

void RootFrame::SetNavigation(Controls::NavigationControl* navigation) {
    if (navigation == navigation_) return;
    if (navigation_) {
        disconnect(loadedConnection_);
        // Drops the remaining links from the old control, whose badge, back and failure signals
        // would otherwise still be reported here.
        disconnect(navigation_, nullptr, this, nullptr);
    }
    navigation_ = navigation;
    if (navigation) {
        loadedConnection_ = connect(navigation, &Controls::NavigationControl::loaded, this, &RootFrame::Navigation_Loaded);
        connect(navigation, &Controls::NavigationControl::canGoBackChanged, this, &RootFrame::canGoBackChanged);
        connect(navigation, &Controls::NavigationControl::badgeTextChanged, this, &RootFrame::appBadgeChanged);
        connect(navigation, &Controls::NavigationControl::navigationFailed, this, &RootFrame::navigationFailed);
    }
    Q_EMIT navigationChanged();
}

void RootFrame::Navigation_Loaded() {
    // The control may load more than once or be exchanged; a single network subscription serves
    // the frame's whole life.
    if (initialized_) return;
    // Loaded once the activation made the theme service too.
    LoadSplash();
    // Network changes may come from any thread: the check starts on ours.
    networkSubscription_ = Core::Device::NetworkStateChanged().Subscribe([this](const Core::NetworkStateChangedEventArgs& args) {
        // Runs at once on the frame's own thread and is queued from others. The arguments are
        // captured by copy because the reference may be gone by then, and a queued call is dropped
        // if the frame is destroyed first.
        QMetaObject::invokeMethod(this, [this, args] { Device_NetworkStateChanged(args); }, Qt::AutoConnection);
    });
    initialized_ = true;
    Q_EMIT isInitializedChanged();
}

void RootFrame::Device_NetworkStateChanged(const Core::NetworkStateChangedEventArgs&) {
    ++healthChecks_;
    // The lambda captures nothing, so the coroutine can go on after this function returns and the
    // lambda object is gone.
    auto check = []() -> QCoro::Task<> { co_await Core::Health::HealthEngine::CheckIssuesAsync(false, false); };
    Core::Threading::FireAndForget(check(), Core::Enums::ExceptionCode::HEG001);
}

QString RootFrame::AppBadge() const { return navigation_ ? navigation_->BadgeText() : QString(); }

void RootFrame::DismissSplashScreen() {
    // Callable from other threads; on the frame's own thread the splash is gone before this
    // returns.
    QMetaObject::invokeMethod(this, [this] { DismissOnGuiThread(); }, Qt::AutoConnection);
}

void RootFrame::DismissOnGuiThread() {
    QMutexLocker lock(&dismissLock_);
    // The navigation never becomes hidden again here, so a second dismissal emits nothing.
    if (navigationVisible_) return;
    splashVisible_ = false;
    navigationVisible_ = true;
    Q_EMIT splashChanged();
}

void RootFrame::TrySelectPage(const QString& secondaryTileId) {
    if (navigation_ && navigation_->ViewModel()) navigation_->ViewModel()->TrySelectPage(secondaryTileId);
}

void RootFrame::GoBack() {
    if (navigation_) navigation_->GoBack();
}

bool RootFrame::CanGoBack() const { return navigation_ && navigation_->CanGoBack(); }

void RootFrame::SetBackground(const QColor& color) {
    if (color == background_) return;
    background_ = color;
    Q_EMIT backgroundChanged();
}

void RootFrame::SetRequestedTheme(Themes::ElementTheme theme) {
    if (theme == requestedTheme_) return;
    requestedTheme_ = theme;
    Q_EMIT requestedThemeChanged();
}

void RootFrame::RefreshHighContrastTheme(bool, const QString&) {
    // After the dismissal the splash image is no longer reloaded; only the navigation follows the
    // contrast.
    if (splashVisible_) {
        LoadSplash();
        Q_EMIT splashImageRefreshRequested();
    }
    if (navigation_) navigation_->RefreshHighContrastTheme(false);
}

void RootFrame::RefreshAppBadge() {
    if (navigation_) navigation_->UpdateAppBadge();
}

void RootFrame::RefreshMenu() {
    if (navigation_ && navigation_->ViewModel()) navigation_->ViewModel()->Refresh();
}

void RootFrame::RefreshCurrentView() {
    if (navigation_) navigation_->RefreshCurrentView();
}

// The type is not passed on: the control decides what is reloaded.
bool RootFrame::Reload(const PageType&) { return navigation_ && navigation_->Reload(); }

bool RootFrame::Navigate(const PageType& pageType, const QVariant& parameter, Services::NavigationLevel level) {
    return navigation_ && navigation_->Navigate(pageType, parameter, level);
}

void RootFrame::SendTelemetryDataOfCurrentView() {
    if (!navigation_) return;
    // Content and overlay can each hold a page at the same time, so both are asked, the content
    // first; a frame without a page is skipped.
    if (auto* page = navigation_->ContentFrame()->CurrentPage()) page->SendTelemetryData();
    if (auto* page = navigation_->OverlayFrame()->CurrentPage()) page->SendTelemetryData();
}

} // namespace Quorvel::BrightmereApp
