#pragma once
#include <QColor>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/base/IRootFrame.h"
#include "app/shell/NavigationControl.h"
#include "core/Device/NetworkStateChangedEventArgs.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp {

// The window's content for the life of the process: the splash while the
// start-up runs, then the shell. It is what the shell services see of the
// window (IRootFrame) and sets itself as the window's content.
class RootFrame : public QQuickItem, public IRootFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(RootFrameCore)
    Q_PROPERTY(Quorvel::BrightmereApp::Controls::NavigationControl* navigation READ Navigation WRITE SetNavigation
                   NOTIFY navigationChanged)
    Q_PROPERTY(bool isInitialized READ IsInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool splashVisible READ IsSplashVisible NOTIFY splashChanged)
    Q_PROPERTY(bool navigationVisible READ IsNavigationVisible NOTIFY splashChanged)
    // The splash picture in the variant of the contrast in force; empty until loaded.
    Q_PROPERTY(QUrl splashSource READ SplashSource NOTIFY splashSourceChanged)
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(QString appBadge READ AppBadge NOTIFY appBadgeChanged)
    Q_PROPERTY(QColor background READ Background WRITE SetBackground NOTIFY backgroundChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Themes::ElementTheme requestedTheme READ RequestedTheme WRITE SetRequestedTheme
                   NOTIFY requestedThemeChanged)
public:
    explicit RootFrame(QQuickItem* parent = nullptr);
    ~RootFrame() override;

    Controls::NavigationControl* Navigation() const { return navigation_.data(); }
    void SetNavigation(Controls::NavigationControl* navigation);
    bool IsSplashVisible() const { return splashVisible_; }
    bool IsNavigationVisible() const { return navigationVisible_; }
    const QUrl& SplashSource() const { return splashSource_; }

    bool IsInitialized() const override { return initialized_; }
    QString AppBadge() const override;
    Q_INVOKABLE void DismissSplashScreen() override;
    void TrySelectPage(const QString& secondaryTileId) override;
    void GoBack() override;
    bool CanGoBack() const override;
    QColor Background() const override { return background_; }
    void SetBackground(const QColor& color) override;
    Themes::ElementTheme RequestedTheme() const override { return requestedTheme_; }
    void SetRequestedTheme(Themes::ElementTheme theme) override;
    void RefreshHighContrastTheme(bool highContrast, const QString& highContrastScheme) override;
    void RefreshAppBadge() override;
    void RefreshMenu() override;
    void RefreshCurrentView() override;
    bool Reload(const PageType& pageType) override;
    bool Navigate(const PageType& pageType, const QVariant& parameter, Services::NavigationLevel level) override;
    void SendTelemetryDataOfCurrentView() override;

    // How many health checks the network changes have started.
    int HealthChecksStarted() const { return healthChecks_; }

Q_SIGNALS:
    void navigationChanged();
    void isInitializedChanged();
    void splashChanged();
    void canGoBackChanged();
    void appBadgeChanged();
    void backgroundChanged();
    void requestedThemeChanged();
    // The splash picture is to be loaded again (for the current contrast).
    void splashImageRefreshRequested();
    void splashSourceChanged();
    // A page of that type could not be made.
    void navigationFailed(const QString& pageType);

private:
    void Navigation_Loaded();
    void Device_NetworkStateChanged(const Core::NetworkStateChangedEventArgs& args);
    void DismissOnGuiThread();
    void LoadSplash();

    QPointer<Controls::NavigationControl> navigation_;
    QMetaObject::Connection loadedConnection_;
    bool initialized_ = false;
    bool splashVisible_ = true;
    QUrl splashSource_;
    bool navigationVisible_ = false;
    QColor background_;
    Themes::ElementTheme requestedTheme_ = Themes::ElementTheme::Default;
    int healthChecks_ = 0;
    // Held while the splash is dismissed; nothing else of the shell takes it.
    QMutex dismissLock_;
    Platform::Event<const Core::NetworkStateChangedEventArgs&>::Subscription networkSubscription_;
};

} // namespace Quorvel::BrightmereApp
