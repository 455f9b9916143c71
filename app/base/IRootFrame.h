/*
 * Lets the shell services drive the window's content without knowing the class behind it. App gets
 * the frame from its window, keeps a plain pointer, hands it to the navigation service and the
 * theme hook, and asks it for usage data at suspension.
 */
#pragma once
#include <QColor>
#include <QString>
#include <QVariant>

#include "app/base/ElementTheme.h"
#include "app/base/NavigationLevel.h"
#include "app/base/PageType.h"

namespace Quorvel::BrightmereApp {

// The window's content as the shell services see it.
class IRootFrame {
public:
    virtual ~IRootFrame() = default;
    virtual bool IsInitialized() const = 0;
    virtual QString AppBadge() const = 0;
    virtual void DismissSplashScreen() = 0; // any thread
    virtual void TrySelectPage(const QString& secondaryTileId) = 0;
    virtual void GoBack() = 0;
    virtual bool CanGoBack() const = 0;
    virtual QColor Background() const = 0;
    virtual void SetBackground(const QColor& color) = 0;
    virtual Themes::ElementTheme RequestedTheme() const = 0;
    virtual void SetRequestedTheme(Themes::ElementTheme theme) = 0;
    virtual void RefreshHighContrastTheme(bool highContrast, const QString& highContrastScheme) = 0;
    virtual void RefreshAppBadge() = 0;
    virtual void RefreshMenu() = 0;
    virtual void RefreshCurrentView() = 0;
    virtual bool Reload(const PageType& pageType) = 0;
    // Root aims at the overlay frame that covers the shell; Page and SubPage aim at the content
    // frame.
    virtual bool Navigate(const PageType& pageType, const QVariant& parameter, Services::NavigationLevel level) = 0;
    virtual void SendTelemetryDataOfCurrentView() = 0;
};

} // namespace Quorvel::BrightmereApp
