/*
 * Carries requests for pages, refreshes and activations from notifications, pinned pages and links
 * to the root frame, holding each back until the frame is initialized and the data is ready. A
 * public method usually drops unusable input, then hands a private coroutine to FireAndForget,
 * which gets an error code and a scope name. The coroutine awaits EnsureIsReadyAsync and only then
 * touches rootFrame_; routes that come too early are parked in waiters_ and resumed by
 * ResumeWaiters. The first time the window is shown starts a delayed chain: remote variables, app
 * badge, update check, issue check. The replaceable hooks are one static set shared by all
 * instances and by the static methods.
 */
#include "app/services/NavigationService.h"

#include <QLoggingCategory>
#include <QMetaProperty>
#include <QUrlQuery>

#include "app/services/CurrentApp.h"
#include "app/dialogs/TicketItem.h"
#include "app/services/AppUpdateManagement.h"
#include "app/services/StoreServicesHelper.h"
#include "core/Health/HealthEngine.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/helpers/ToastHelper.h"
#include "platform/System/SettingsPanels.h"

Q_LOGGING_CATEGORY(lcRoutes, "brightmere.app.routes", QtInfoMsg)

namespace Quorvel::BrightmereApp::Services {

using Core::Enums::ExceptionCode;
using Core::Threading::FireAndForget;
using Data::Pictures::PictureType;

namespace {
// The fixed table of failure codes has none of the shell's navigation; each
// road reports under the code of the work it does, its scope naming it.
constexpr ExceptionCode kNavigationCode = ExceptionCode::TIH005;
constexpr ExceptionCode kToastRouteCode = ExceptionCode::TOH002;
constexpr ExceptionCode kProtocolRouteCode = ExceptionCode::HPH001;
constexpr ExceptionCode kUpdatesCode = ExceptionCode::UPD008;

const QString kAppUpdates = QStringLiteral("app-updates");
const QString kAppIssues = QStringLiteral("app-issues");
// Three seconds between the window first being shown and the start of FirstVisibilityAsync's work.
constexpr auto kFirstVisibilityDelay = std::chrono::milliseconds(3000);
constexpr qsizetype kRoutesKept = 100;

// Scope("GoBack") gives "NavigationService.GoBack", the name a failed route is reported under.
QString Scope(const char* operation) { return QStringLiteral("NavigationService.") + QLatin1String(operation); }

QString LevelName(NavigationLevel level) {
    switch (level) {
    case NavigationLevel::Root: return QStringLiteral("Root");
    case NavigationLevel::Page: return QStringLiteral("Page");
    case NavigationLevel::SubPage: return QStringLiteral("SubPage");
    }
    // A value outside the three named levels is written as its number, so the route can still be
    // recorded.
    return QString::number(int(level));
}

// The system settings pages the settings views link to.
QString SettingsAddress(const QString& key) {
    if (key == QLatin1String("SystemLockscreenSettings")) return QStringLiteral("ms-settings:lockscreen");
    if (key == QLatin1String("SystemBackgroundSettings"))
        return QStringLiteral("ms-settings:personalization-background");
    if (key == QLatin1String("SystemAccentColorSettings")) return QStringLiteral("ms-settings:personalization-colors");
    if (key == QLatin1String("SystemNetworkSettings")) return QStringLiteral("ms-settings:network");
    // An empty address means the key is unknown; OpenSystemSettingAsync then stops without
    // launching or showing anything.
    return {};
}

// The hooks not set here stay empty, and calling an empty std::function throws, so the code below
// tests those before each use. The ones set here are called untested: a test may replace them but
// must not clear them.
NavigationHooks DefaultHooks() {
    NavigationHooks hooks;
    hooks.CanInstallUpdates = [] { return AppUpdateManagement::Current().Initialize(); };
    hooks.InitializeRemoteVariablesAsync = [] { return StoreServicesHelper::InitializeRemoteVariablesAsync(); };
    hooks.CheckIssuesAsync = []() -> QCoro::Task<> {
        auto check = Core::Health::HealthEngine::CheckIssuesAsync(false, false);
        co_await std::move(check);
    };
    hooks.LaunchSettingsPage = [](const QString& address) { return Platform::System::SettingsPanels::Launch(address); };
    hooks.ShowMessageAsync = [](const QString& title, const QString& message) {
        return Core::Helpers::UIHelper::ShowMessageAsync(title, message);
    };
    return hooks;
}
} // namespace

NavigationHooks& NavigationService::Hooks() {
    // Built on the first call and shared from then on, so a hook set through the returned
    // reference applies to the whole process.
    static NavigationHooks hooks = DefaultHooks();
    return hooks;
}

// The frame is held as a plain pointer and never deleted here, so it has to outlive the routes
// that use it.
NavigationService::NavigationService(IRootFrame* rootFrame, QString launchArgument, QObject* parent)
    : QObject(parent), rootFrame_(rootFrame), launchArgument_(std::move(launchArgument)),
      delay_(std::make_shared<Platform::TimerDelay>()) {
    connect(this, &NavigationService::ReadinessChanged, this, &NavigationService::ResumeWaiters,
            Qt::QueuedConnection);
    WatchRootFrame();
}

NavigationService::~NavigationService() = default;

// The root frame tells its readiness through the change signal of its
// "isInitialized" property.
void NavigationService::WatchRootFrame() {
    // IRootFrame is not used as a QObject directly, so the cast finds out whether the frame has
    // properties to watch. It also yields null for a null frame, and nothing is connected then.
    auto* frame = dynamic_cast<QObject*>(rootFrame_);
    if (!frame) return;
    const QMetaObject* meta = frame->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QLatin1String(property.name()).compare(QLatin1String("isInitialized"), Qt::CaseInsensitive) != 0) continue;
        // Leaving the loop here reaches the warning below, as does finding no such property; only
        // a made connection returns before it.
        if (!property.hasNotifySignal()) break;
        // The frame's notify signal is joined straight to this object's own ReadinessChanged, so
        // both halves of readiness, frame and data, arrive through one signal. The signature
        // string must match the declared signal exactly or the lookup fails.
        const QMetaMethod emitReadiness = metaObject()->method(metaObject()->indexOfSignal("ReadinessChanged()"));
        connect(frame, property.notifySignal(), this, emitReadiness);
        return;
    }
    qCWarning(lcRoutes) << "the root frame tells nobody when it is initialized: routes wait for ever";
}

void NavigationService::SetIsDataReady(bool ready) {
    // Setting the same value again emits nothing. A change back to false does emit, but
    // ResumeWaiters tests IsReady and leaves the parked routes where they are.
    if (isDataReady_ == ready) return;
    isDataReady_ = ready;
    Q_EMIT ReadinessChanged();
}

void NavigationService::SetIsToastActionRunning(bool running) {
    if (isToastActionRunning_ == running) return;
    isToastActionRunning_ = running;
    Q_EMIT ToastActionRunningChanged();
}

// A null frame is never ready. This is why code that comes after EnsureIsReadyAsync uses
// rootFrame_ without testing it.
bool NavigationService::IsReady() const { return rootFrame_ && rootFrame_->IsInitialized() && isDataReady_; }

QCoro::Task<> NavigationService::EnsureIsReadyAsync() {
    // When everything is ready the await does not suspend and the route goes on at once; otherwise
    // the handle of this coroutine is put in waiters_, and finishing it later continues the route
    // that awaits it.
    ReadinessWait ready{this};
    co_await ready;
}

void NavigationService::ResumeWaiters() {
    // The call arrives queued, so readiness is tested as it is now and not as it was when the
    // signal was emitted. With only one of frame and data ready, the waits stay parked for the
    // next signal.
    if (!IsReady()) return;
    std::vector<std::coroutine_handle<>> ready;
    // The list is emptied before anything is resumed: a resumed route may start another wait, and
    // adding to waiters_ during the loop would invalidate its iterators.
    ready.swap(waiters_);
    for (auto handle : ready) handle.resume();
}

void NavigationService::Record(const QString& route) {
    qCInfo(lcRoutes).noquote() << route;
    routes_.append(route);
    // The 101st route pushes out the first, so the list holds at most 100.
    if (routes_.size() > kRoutesKept) routes_.removeFirst();
    Q_EMIT RouteTaken(route);
}

// Precondition: the caller has awaited EnsureIsReadyAsync, because the frame is used here
// untested. The route is recorded first, so it stands in the list before anything the frame does
// in response.
void NavigationService::NavigateNow(const PageType& pageType, const QVariant& parameter, NavigationLevel level) {
    Record(QStringLiteral("navigate %1 %2").arg(pageType, LevelName(level)));
    rootFrame_->Navigate(pageType, parameter, level);
}

void NavigationService::Navigate(const PageType& pageType, const QVariant& parameter, NavigationLevel level) {
    // An empty page type is dropped without a record or a task.
    if (pageType.isEmpty()) return;
    FireAndForget(NavigateAsync(pageType, parameter, level), kNavigationCode, Scope("Navigate"));
}

// Page type and parameter are taken by value because the coroutine may still be parked long after
// the caller's references have gone; the other private routes copy their arguments for the same
// reason.
QCoro::Task<> NavigationService::NavigateAsync(PageType pageType, QVariant parameter, NavigationLevel level) {
    co_await EnsureIsReadyAsync();
    NavigateNow(pageType, parameter, level);
}

QCoro::Task<bool> NavigationService::GoBackAsync() {
    // Tested before the wait, so a refused request answers false immediately and is never parked
    // to act later.
    if (!isBackNavigationEnabled_ || !rootFrame_ || !rootFrame_->CanGoBack()) co_return false;
    co_await EnsureIsReadyAsync();
    Record(QStringLiteral("back"));
    rootFrame_->GoBack();
    co_return true;
}

void NavigationService::GoBack() {
    // The same tests as in GoBackAsync, made here so that a refused request starts no task at all.
    if (!isBackNavigationEnabled_ || !rootFrame_ || !rootFrame_->CanGoBack()) return;
    FireAndForget(GoBackRouteAsync(), kNavigationCode, Scope("GoBack"));
}

// Drops the bool of GoBackAsync, since nobody reads the answer of a back request that is not
// awaited.
QCoro::Task<> NavigationService::GoBackRouteAsync() {
    auto back = GoBackAsync();
    co_await std::move(back);
}

// With nothing to go back to, Handled keeps the value it came with; with back navigation switched
// off it becomes false. It is written after the awaited step, so args must stay alive until this
// task ends.
QCoro::Task<> NavigationService::App_BackRequested(BackRequestedEventArgs& args) {
    if (!rootFrame_ || !rootFrame_->CanGoBack()) co_return;
    auto back = GoBackAsync();
    args.Handled = co_await std::move(back);
}

void NavigationService::TrySelectPage(const QString& secondaryTileId) {
    if (secondaryTileId.trimmed().isEmpty()) return;
    // Recorded when asked for, not when carried out: a tile opened during start-up is listed
    // before the window is ready, whereas "navigate" entries appear only once the frame is called.
    // The id is trimmed for the blank test only and passed on unchanged.
    Record(QStringLiteral("tile ") + secondaryTileId);
    FireAndForget(TrySelectPageAsync(secondaryTileId), kNavigationCode, Scope("TrySelectPage"));
}

QCoro::Task<> NavigationService::TrySelectPageAsync(QString secondaryTileId) {
    co_await EnsureIsReadyAsync();
    rootFrame_->TrySelectPage(secondaryTileId);
}

void NavigationService::RefreshMenu() { FireAndForget(RefreshMenuAsync(), kNavigationCode, Scope("RefreshMenu")); }

QCoro::Task<> NavigationService::RefreshMenuAsync() {
    co_await EnsureIsReadyAsync();
    rootFrame_->RefreshMenu();
}

void NavigationService::RefreshCurrentView() {
    FireAndForget(RefreshCurrentViewAsync(), kNavigationCode, Scope("RefreshCurrentView"));
}

QCoro::Task<> NavigationService::RefreshCurrentViewAsync() {
    co_await EnsureIsReadyAsync();
    rootFrame_->RefreshCurrentView();
}

void NavigationService::Reload(const PageType& pageType) {
    FireAndForget(ReloadAsync(pageType), kNavigationCode, Scope("Reload"));
}

QCoro::Task<> NavigationService::ReloadAsync(PageType pageType) {
    co_await EnsureIsReadyAsync();
    rootFrame_->Reload(pageType);
}

void NavigationService::ExecuteToastAction(const QString& toastArgument) {
    if (toastArgument.trimmed().isEmpty()) return;
    // These routes show a page over the shell, which keeps its pane hidden
    // until the route ends (one that showed nothing leaves the shell drawn).
    const bool tracked = toastArgument == kAppUpdates ||
                         toastArgument == Imaging::Helpers::ToastHelper::GetToastAppLaunchArgument(PictureType::Bing) ||
                         toastArgument ==
                             Imaging::Helpers::ToastHelper::GetToastAppLaunchArgument(PictureType::WindowsSpotlight);
    // Set at once: a navigation control loaded meanwhile keeps its pane hidden.
    SetIsToastActionRunning(tracked);
    // Also recorded at once, so the toast entry precedes the "navigate" entries that it leads to.
    Record(QStringLiteral("toast ") + toastArgument);
    // Cleared however the route ends, so the pane never stays hidden.
    FireAndForget(ToastActionAsync(toastArgument), kToastRouteCode, Scope("ExecuteToastAction"),
                  [self = QPointer(this)] {
                      // The route may end after the service has been destroyed; the QPointer is
                      // null by then and the flag is left alone.
                      if (self) self->SetIsToastActionRunning(false);
                  });
}

// Two fixed arguments and the two daily sources have routes of their own. Any other text is taken
// as a target to show: "abc" is tracked under "OpenFromSecondaryTile" and becomes the parameter of
// the navigation control.
QCoro::Task<> NavigationService::ToastActionAsync(QString toastArgument) {
    co_await EnsureIsReadyAsync();
    using Core::Telemetry;
    const QString category = QStringLiteral("OpenFromToast");
    if (toastArgument == kAppUpdates) {
        Telemetry::TrackAction(category, QStringLiteral("AppUpdates"));
        // The wizard switches back navigation off until it ends: it opens only
        // where the driver can take it to an end.
        if (!Hooks().CanInstallUpdates()) {
            qCInfo(lcRoutes) << "no package store here: the update wizard stays closed";
            co_return;
        }
        NavigateNow(PageTypes::AppUpdatePage, QVariant(), NavigationLevel::Root);
        // If the window has been shown before, a forced check starts now, as a task of its own
        // that this route does not wait for. Otherwise the check that follows the first showing
        // does the work.
        if (hasBeenVisible_ && Hooks().CheckUpdatesAvailabilityAsync) {
            auto check = Hooks().CheckUpdatesAvailabilityAsync(true, false);
            FireAndForget(std::move(check), kUpdatesCode, Scope("ExecuteToastAction.CheckUpdates"));
        } else if (!hasBeenVisible_) {
            // Read by CheckUpdatesAndIssuesAsync, which passes it on as the force argument and
            // clears it after the check.
            isForcedUpdateCheckPending_ = true;
        }
    } else if (toastArgument == kAppIssues) {
        Telemetry::TrackAction(category, QStringLiteral("AppIssues"));
        NavigateNow(PageTypes::AboutPage, kAppIssues, NavigationLevel::Page);
    } else if (toastArgument == Imaging::Helpers::ToastHelper::GetToastAppLaunchArgument(PictureType::Bing)) {
        Telemetry::TrackAction(category, QStringLiteral("Bing"));
        auto open = OpenDailyPictureAsync(PictureType::Bing, PageTypes::BingImagePage);
        co_await std::move(open);
    } else if (toastArgument ==
               Imaging::Helpers::ToastHelper::GetToastAppLaunchArgument(PictureType::WindowsSpotlight)) {
        Telemetry::TrackAction(category, QStringLiteral("WinSpotlight"));
        auto open = OpenDailyPictureAsync(PictureType::WindowsSpotlight, PageTypes::WinSpotlightImagePage);
        co_await std::move(open);
    } else {
        Telemetry::TrackAction(QStringLiteral("OpenFromSecondaryTile"), toastArgument);
        NavigateNow(PageTypes::NavigationControl, toastArgument, NavigationLevel::Page);
    }
}

// The source's page, and the picture viewer over it with the source's current picture.
QCoro::Task<> NavigationService::OpenDailyPictureAsync(PictureType type, PageType sourcePage) {
    // The source's page goes in first at Page level, so it is already there if no viewer can be
    // made, and lies beneath the viewer otherwise.
    NavigateNow(sourcePage, QVariant(), NavigationLevel::Page);
    std::shared_ptr<Data::Pictures::IPicture> current =
        type == PictureType::Bing ? Data::Settings::BingSettingsContainer()->CurrentImage()
                                  : Data::Settings::WinSpotlightSettingsContainer()->CurrentImage();
    if (!Hooks().CreatePictureViewModelAsync) {
        qCWarning(lcRoutes) << "no picture viewer in this window: the source's page stays";
        co_return;
    }
    QPointer self(this);
    auto create = Hooks().CreatePictureViewModelAsync(type, std::move(current));
    const QVariant viewModel = co_await std::move(create);
    // Making the model may take longer than this object lives, so no member is used before this
    // test.
    if (!self) co_return;
    NavigateNow(PageTypes::PicturePage, viewModel, NavigationLevel::Root);
}

QVariantMap NavigationService::ParseQueryString(const QString& query) {
    QVariantMap values;
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "a=b=c" gives a the value "b=c". A pair without one, such
        // as "x", is kept under its name with an empty value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        auto decode = [](QString text) {
            // Done before percent-decoding, so that an escaped plus survives: "a%2Bb+c" becomes
            // "a+b c".
            text.replace(QLatin1Char('+'), QLatin1Char(' '));
            return QUrl::fromPercentEncoding(text.toUtf8());
        };
        const QString name = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        values.insert(name, value);
    }
    return values;
}

void NavigationService::ExecuteProtocolAction(const QUrl& address) {
    if (address.isEmpty()) return;
    // Only the host is recorded; the query, which can carry the ticket's id and key, stays out of
    // the log and the route list.
    Record(QStringLiteral("protocol ") + address.host(QUrl::FullyDecoded).toUpper());
    FireAndForget(ProtocolActionAsync(address), kProtocolRouteCode, Scope("ExecuteProtocolAction"));
}

QCoro::Task<> NavigationService::ProtocolActionAsync(QUrl address) {
    co_await EnsureIsReadyAsync();
    // The query is taken still encoded, so a "%26" inside a value is not mistaken for the "&"
    // between pairs; ParseQueryString decodes each part after splitting.
    const QVariantMap query = ParseQueryString(address.query(QUrl::FullyEncoded));
    // Compared in upper case, so the spelling of the host does not matter. Any other host ends
    // here, recorded but without navigation.
    if (address.host(QUrl::FullyDecoded).toUpper() != QLatin1String("SUPPORT")) co_return;
    Core::Telemetry::TrackAction(QStringLiteral("OpenFromProtocol"), QStringLiteral("ContactUs"));
    // From a link opened from outside: the feedback dialog asks the user
    // before anything goes into this ticket.
    const Dialogs::TicketItem ticket(query.value(QStringLiteral("id")).toString(),
                                     query.value(QStringLiteral("key")).toString(), true);
    // This page receives either a ticket, as here, or the "app-issues" text from a notification,
    // so it has to tell them apart by the type of the parameter.
    NavigateNow(PageTypes::AboutPage, QVariant::fromValue(ticket), NavigationLevel::Page);
}

void NavigationService::App_VisibilityChanged(bool visible) {
    if (!visible) return;
    if (!hasBeenVisible_) {
        // Set before the delayed work starts, so a second showing within the three seconds
        // refreshes the view and does not start that work twice.
        hasBeenVisible_ = true;
        FireAndForget(FirstVisibilityAsync(), kUpdatesCode, Scope("FirstVisibility"));
        return;
    }
    if (Hooks().RefreshThemeStyle) Hooks().RefreshThemeStyle();
    RefreshCurrentView();
}

QCoro::Task<> NavigationService::FirstVisibilityAsync() {
    QPointer self(this);
    // A copy of the shared pointer keeps the delay alive while it is awaited, even if SetDelay
    // replaces it or the service goes away.
    std::shared_ptr<Platform::IDelay> delay = delay_;
    auto wait = delay->Wait(kFirstVisibilityDelay);
    co_await std::move(wait);
    if (!self) co_return;
    auto remote = Hooks().InitializeRemoteVariablesAsync();
    co_await std::move(remote);
    // The service may have gone during either wait, so it is tested after each one before its
    // members are used.
    if (!self) co_return;
    if (rootFrame_) rootFrame_->RefreshAppBadge();
    CheckUpdatesAndIssues();
}

void NavigationService::CheckUpdatesAndIssues() {
    FireAndForget(CheckUpdatesAndIssuesAsync(), kUpdatesCode, Scope("CheckUpdatesAndIssues"));
}

QCoro::Task<> NavigationService::CheckUpdatesAndIssuesAsync() {
    // A static method has no service of its own and asks for the current one, which may be null;
    // the check is then not forced.
    NavigationService* service = CurrentApp::Navigation();
    const bool force = service && service->IsForcedUpdateCheckPending();
    if (Hooks().CheckUpdatesAvailabilityAsync) {
        auto updates = Hooks().CheckUpdatesAvailabilityAsync(force, false);
        co_await std::move(updates);
    }
    // Looked up afresh, because the service found before the wait may no longer exist. The flag is
    // cleared only after the check: if that throws, this line is not reached and the next check is
    // forced again.
    if (NavigationService* now = CurrentApp::Navigation()) now->SetIsForcedUpdateCheckPending(false);
    auto issues = Hooks().CheckIssuesAsync();
    co_await std::move(issues);
}

void NavigationService::OpenSystemSetting(const QVariant& key) {
    // Only a variant that really holds a string is accepted; a number is ignored and not
    // converted.
    if (key.typeId() != QMetaType::QString) return;
    FireAndForget(OpenSystemSettingAsync(key.toString()), kNavigationCode, Scope("OpenSystemSetting"));
}

QCoro::Task<> NavigationService::OpenSystemSettingAsync(QString key) {
    // Tracked before the lookup, so clicks on unknown keys are counted too.
    Core::Telemetry::TrackHyperlinkClick(key);
    const QString address = SettingsAddress(key);
    if (address.isEmpty()) co_return;
    if (Hooks().LaunchSettingsPage(address)) co_return;
    // This desktop has no panel of its own for it: say so, hide nothing.
    using Core::Resources::LocalizedStrings;
    auto show = Hooks().ShowMessageAsync(LocalizedStrings::Get(QStringLiteral("SystemSettingsUnavailable/Title")),
                                         LocalizedStrings::Get(QStringLiteral("SystemSettingsUnavailable/Message")));
    co_await std::move(show);
}

} // namespace Quorvel::BrightmereApp::Services
