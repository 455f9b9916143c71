#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <QtQml/qqmlregistration.h>

#include "app/base/NavigationLevel.h"
#include "app/shell/NavigationViewModel.h"
#include "app/shell/PageFrame.h"
#include "app/base/PageType.h"

namespace Quorvel::BrightmereApp::Services {
class NavigationService;
}

namespace Quorvel::BrightmereApp::Controls {

// The shell's rules: which frame shows a page and with which transition,
// the trail of pages and sub-pages behind the breadcrumb, back navigation,
// the menu's selection, the title bar's state and the header's margins, the
// audience badge. NavigationControl.qml draws what this decides.
class NavigationControl : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NavigationControlCore)
    Q_PROPERTY(Quorvel::BrightmereApp::ViewModels::NavigationViewModel* viewModel READ ViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Controls::PageFrame* contentFrame READ ContentFrame CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Controls::PageFrame* overlayFrame READ OverlayFrame CONSTANT)
    Q_PROPERTY(QString windowState READ WindowState WRITE setWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(QString titleBarState READ TitleBarState NOTIFY titleBarStateChanged)
    Q_PROPERTY(QString titleBarActivity READ TitleBarActivity NOTIFY titleBarActivityChanged)
    Q_PROPERTY(double headerMarginLeft READ HeaderMarginLeft NOTIFY headerMarginChanged)
    Q_PROPERTY(double headerMarginTop READ HeaderMarginTop NOTIFY headerMarginChanged)
    Q_PROPERTY(bool backEnabled READ IsBackEnabled NOTIFY backButtonChanged)
    Q_PROPERTY(bool backButtonVisible READ IsBackButtonVisible NOTIFY backButtonChanged)
    Q_PROPERTY(bool paneToggleVisible READ IsPaneToggleVisible NOTIFY paneToggleVisibleChanged)
    Q_PROPERTY(bool navigationViewVisible READ IsNavigationViewVisible NOTIFY navigationViewVisibleChanged)
    Q_PROPERTY(bool breadcrumbEnabled READ IsBreadcrumbEnabled NOTIFY breadcrumbEnabledChanged)
    Q_PROPERTY(bool overlayTitleStripVisible READ IsOverlayTitleStripVisible NOTIFY overlayTitleStripVisibleChanged)
    Q_PROPERTY(bool titleBarBackgroundOpaque READ IsTitleBarBackgroundOpaque NOTIFY titleBarBackgroundOpaqueChanged)
    Q_PROPERTY(QString appName READ AppName NOTIFY appNameChanged)
    // The program's logo in the variant of the contrast in force; empty until loaded.
    Q_PROPERTY(QUrl logoSource READ LogoSource NOTIFY logoSourceChanged)
    Q_PROPERTY(QString badgeText READ BadgeText NOTIFY badgeTextChanged)
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY canGoBackChanged)
public:
    using Trail = QList<PageType>;
    using NavigationLevel = Services::NavigationLevel;

    explicit NavigationControl(QObject* parent = nullptr);
    ~NavigationControl() override;

    ViewModels::NavigationViewModel* ViewModel() const { return viewModel_.data(); }
    PageFrame* ContentFrame() const { return contentFrame_; }
    PageFrame* OverlayFrame() const { return overlayFrame_; }

    // True when the page is shown or the shown page took the parameter.
    bool Navigate(const PageType& pageType, const QVariant& parameter, NavigationLevel level);
    void GoBack();
    bool Reload();
    void RefreshCurrentView();
    void RefreshHighContrastTheme(bool logoOnly);
    void UpdateAppBadge();
    bool CanGoBack() const;

    const QList<Trail>& TrailHistory() const { return history_; }
    void AddPermanentBreadcumbBarItem(const PageType& pageType, bool keepHistory);
    void UpdateNavigationBackButtonState();

    const QString& WindowState() const { return windowState_; }
    void setWindowState(const QString& state);
    const QString& TitleBarState() const { return titleBarState_; }
    QString TitleBarActivity() const;
    double HeaderMarginLeft() const { return headerMarginLeft_; }
    double HeaderMarginTop() const { return headerMarginTop_; }
    bool IsBackEnabled() const { return backEnabled_; }
    bool IsBackButtonVisible() const { return backButtonVisible_; }
    bool IsPaneToggleVisible() const { return paneToggleVisible_; }
    bool IsNavigationViewVisible() const { return navigationViewVisible_; }
    bool IsBreadcrumbEnabled() const { return breadcrumbEnabled_; }
    bool IsOverlayTitleStripVisible() const { return overlayTitleStripVisible_; }
    bool IsTitleBarBackgroundOpaque() const { return titleBarBackgroundOpaque_; }
    const QString& AppName() const { return appName_; }
    const QUrl& LogoSource() const { return logoSource_; }
    const QString& BadgeText() const { return badgeText_; }

    // Handlers of the view.
    Q_INVOKABLE void userControlLoading();
    Q_INVOKABLE void userControlLoaded();
    Q_INVOKABLE void userControlUnloaded();
    Q_INVOKABLE void windowActivated(bool active);
    // The window's back request (Esc, Alt+Left, the mouse's back button).
    Q_INVOKABLE void requestBack();
    // The navigation view's own back button.
    Q_INVOKABLE void backButtonClicked();
    Q_INVOKABLE void breadcrumbItemClicked(int index);
    // A click on a menu or footer entry: a page entry becomes the selection
    // (which opens its page), then the tap itself is handled.
    Q_INVOKABLE void menuItemClicked(QObject* item);
    Q_INVOKABLE void menuItemTapped(int key);
    Q_INVOKABLE void contextMenuOpening();
    Q_INVOKABLE void pinMenuItem(QObject* item);
    Q_INVOKABLE void unpinMenuItem(QObject* item);

Q_SIGNALS:
    // A back key or the mouse's back button asked the shell to go back.
    void backGestured();
    void viewModelChanged();
    void windowStateChanged();
    void titleBarStateChanged();
    void titleBarActivityChanged();
    void headerMarginChanged();
    void backButtonChanged();
    void paneToggleVisibleChanged();
    void navigationViewVisibleChanged();
    void breadcrumbEnabledChanged();
    void overlayTitleStripVisibleChanged();
    void titleBarBackgroundOpaqueChanged();
    void appNameChanged();
    void logoSourceChanged();
    void badgeTextChanged();
    void canGoBackChanged();
    // The control's loaded event.
    void loaded();
    // A frame could not make the page of that type.
    void navigationFailed(const QString& pageType);

private:
    // The page of the launch argument, or the stored one.
    void SelectFirstPage();
    void WhenNavigationServiceMade(std::function<void()> work);
    void ShowNavigationViewAfterToastRoute(Services::NavigationService* navigation);
    bool BackNavigationEnabled() const;
    void CloseOverlayPage();
    void OverlayFrame_Navigated();
    void ApplyWindowState(const QString& state);
    void NavigationViewControl_SelectionChanged(Models::ShellMenuItem* item);
    void RefreshAppTitleUI();
    void LoadLogo();
    QString TitleOf(const PageType& pageType) const;
    void SetFlag(bool& field, bool value, void (NavigationControl::*signal)());

    PageFrame* contentFrame_;
    PageFrame* overlayFrame_;
    QPointer<ViewModels::NavigationViewModel> viewModel_;
    QList<Trail> history_;
    QString windowState_ = QStringLiteral("WideState");
    QString titleBarState_ = QStringLiteral("AppTitleBar_NoActionBtn");
    bool lastOverlay_ = false;
    bool lastBack_ = false;
    bool windowActive_ = true;
    double headerMarginLeft_ = 0;
    double headerMarginTop_ = 50;
    bool backEnabled_ = false;
    bool backButtonVisible_ = false;
    bool paneToggleVisible_ = false;
    bool navigationViewVisible_ = false;
    bool breadcrumbEnabled_ = true;
    bool overlayTitleStripVisible_ = false;
    bool titleBarBackgroundOpaque_ = false;
    QString appName_;
    QUrl logoSource_;
    QString badgeText_;
};

} // namespace Quorvel::BrightmereApp::Controls
