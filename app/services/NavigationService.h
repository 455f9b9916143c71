#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "app/base/IRootFrame.h"
#include "data/Pictures/IPicture.h"
#include "platform/Clock.h"

namespace Quorvel::BrightmereApp::Services {

// The system's request to go back (Esc, Alt+Left, the mouse's back button).
struct BackRequestedEventArgs {
    bool Handled = false;
};

// What the navigation service reaches through others, set where those are
// built: the theme service, the update manager, the picture viewer's model,
// the desktop's settings panels. The first three are empty until the
// window's composition connects them; the others have working defaults.
struct NavigationHooks {
    // Re-applies the theme to the window (the theme service).
    std::function<void()> RefreshThemeStyle;
    // The update manager's check (force, second flag).
    std::function<QCoro::Task<>(bool force, bool second)> CheckUpdatesAvailabilityAsync;
    // The picture viewer's model for a source's current picture, made
    // browsable and tied to no target.
    std::function<QCoro::Task<QVariant>(Data::Pictures::PictureType, std::shared_ptr<Data::Pictures::IPicture>)>
        CreatePictureViewModelAsync;
    // Whether the update driver can install here (the package store's
    // contract): without it the update wizard would have nothing to show.
    std::function<bool()> CanInstallUpdates;
    // The Store's remote variables (StoreServicesHelper by default).
    std::function<QCoro::Task<>()> InitializeRemoteVariablesAsync;
    // The health checks (both flags false) by default.
    std::function<QCoro::Task<>()> CheckIssuesAsync;
    // Opens the desktop's panel for a system settings address; false when
    // this desktop has none.
    std::function<bool(const QString& address)> LaunchSettingsPage;
    // Tells the user something (the message queue of the window).
    std::function<QCoro::Task<>(const QString& title, const QString& message)> ShowMessageAsync;
};

// The one navigation entry of the window: pages by type, parameter and level
// through the root frame, once it is ready; the system's back request; the
// work of the first time the window is shown; and the routes of activations
// (notifications, pinned pages, the program's links).
class NavigationService : public QObject {
    Q_OBJECT
public:
    NavigationService(IRootFrame* rootFrame, QString launchArgument, QObject* parent = nullptr);
    ~NavigationService() override;

    static NavigationHooks& Hooks();
    // What the first visibility waits; tests put their own.
    void SetDelay(std::shared_ptr<Platform::IDelay> delay) { delay_ = std::move(delay); }

    IRootFrame* RootFrame() const { return rootFrame_; }
    QString LaunchArgument() const { return launchArgument_; }
    void SetLaunchArgument(const QString& argument) { launchArgument_ = argument; }
    bool HasBeenVisible() const { return hasBeenVisible_; }
    bool IsForcedUpdateCheckPending() const { return isForcedUpdateCheckPending_; }
    void SetIsForcedUpdateCheckPending(bool pending) { isForcedUpdateCheckPending_ = pending; }
    bool IsBackNavigationEnabled() const { return isBackNavigationEnabled_; }
    void SetIsBackNavigationEnabled(bool enabled) { isBackNavigationEnabled_ = enabled; }
    bool IsToastActionRunning() const { return isToastActionRunning_; }
    void SetIsToastActionRunning(bool running);

    // The stored data is ready for the window: the start-up's migration has
    // ended (in any way). Routes read what it converts (a daily source's
    // current picture and its description link for the viewer, a target's
    // current picture under its new key for the pages), so they wait for it
    // too: a route taken before would show an old store as empty.
    bool IsDataReady() const { return isDataReady_; }
    void SetIsDataReady(bool ready);
    // Ready: the root frame is initialized and the data is ready.
    bool IsReady() const;
    // Returns once ready; waits on the readiness signal, never polls.
    QCoro::Task<> EnsureIsReadyAsync();

    // Not awaited by callers; each waits until ready.
    void Navigate(const PageType& pageType, const QVariant& parameter, NavigationLevel level);
    QCoro::Task<bool> GoBackAsync();
    void GoBack();
    void TrySelectPage(const QString& secondaryTileId);
    void RefreshMenu();
    void RefreshCurrentView();
    void Reload(const PageType& pageType);
    void ExecuteToastAction(const QString& toastArgument);
    void ExecuteProtocolAction(const QUrl& address);
    static void CheckUpdatesAndIssues();
    static void OpenSystemSetting(const QVariant& key);

    // The system's back request; Handled tells whether it went back.
    QCoro::Task<> App_BackRequested(BackRequestedEventArgs& args);
    // The window became visible or hidden.
    void App_VisibilityChanged(bool visible);

    // The routes this window took, oldest first ("toast daily-bing",
    // "navigate BingImagePage Page", …), for the diagnostics of the session.
    QStringList Routes() const { return routes_; }

    // The pairs of a form-encoded query ("+" is a blank, percent-decoded as
    // UTF-8); a later pair of the same name wins.
    static QVariantMap ParseQueryString(const QString& query);

Q_SIGNALS:
    void ReadinessChanged();
    void ToastActionRunningChanged();
    void RouteTaken(const QString& route);

private:
    QCoro::Task<> NavigateAsync(PageType pageType, QVariant parameter, NavigationLevel level);
    QCoro::Task<> GoBackRouteAsync();
    QCoro::Task<> TrySelectPageAsync(QString secondaryTileId);
    QCoro::Task<> RefreshMenuAsync();
    QCoro::Task<> RefreshCurrentViewAsync();
    QCoro::Task<> ReloadAsync(PageType pageType);
    QCoro::Task<> ToastActionAsync(QString toastArgument);
    QCoro::Task<> OpenDailyPictureAsync(Data::Pictures::PictureType type, PageType sourcePage);
    QCoro::Task<> ProtocolActionAsync(QUrl address);
    QCoro::Task<> FirstVisibilityAsync();
    static QCoro::Task<> CheckUpdatesAndIssuesAsync();
    static QCoro::Task<> OpenSystemSettingAsync(QString key);
    // Calls the root frame right away (the caller waited for readiness).
    void NavigateNow(const PageType& pageType, const QVariant& parameter, NavigationLevel level);
    void Record(const QString& route);
    void WatchRootFrame();
    // Resumes, in the order they began, the waits for readiness once ready;
    // called queued, so that nothing navigates inside the frame's own signal.
    void ResumeWaiters();

    struct ReadinessWait {
        NavigationService* service;
        bool await_ready() const { return service->IsReady(); }
        void await_suspend(std::coroutine_handle<> handle) { service->waiters_.push_back(handle); }
        void await_resume() const {}
    };

    IRootFrame* rootFrame_;
    QString launchArgument_;
    bool hasBeenVisible_ = false;
    bool isForcedUpdateCheckPending_ = false;
    bool isBackNavigationEnabled_ = true;
    bool isToastActionRunning_ = false;
    bool isDataReady_ = false;
    std::shared_ptr<Platform::IDelay> delay_;
    QStringList routes_;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace Quorvel::BrightmereApp::Services
