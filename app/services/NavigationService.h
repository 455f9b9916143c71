#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

#include "app/shell/IRootFrame.h"

namespace Quorvel::BrightmereApp::Services {

// The one navigation entry of the window: pages by type, parameter and level
// through the root frame, once it is ready.
class NavigationService : public QObject {
    Q_OBJECT
public:
    NavigationService(IRootFrame* rootFrame, QString launchArgument, QObject* parent = nullptr);

    IRootFrame* RootFrame() const { return rootFrame_; }
    QString LaunchArgument() const { return launchArgument_; }
    void SetLaunchArgument(const QString& argument) { launchArgument_ = argument; }
    bool HasBeenVisible() const { return hasBeenVisible_; }
    bool IsBackNavigationEnabled() const { return isBackNavigationEnabled_; }
    void SetIsBackNavigationEnabled(bool enabled) { isBackNavigationEnabled_ = enabled; }
    bool IsToastActionRunning() const { return isToastActionRunning_; }
    void SetIsToastActionRunning(bool running) { isToastActionRunning_ = running; }

    // Not awaited by callers; each waits until the root frame is ready.
    void Navigate(const PageType& pageType, const QVariant& parameter, NavigationLevel level);
    void GoBack();
    void TrySelectPage(const QString& secondaryTileId);
    void RefreshMenu();
    void RefreshCurrentView();
    void Reload(const PageType& pageType);

protected:
    IRootFrame* rootFrame_;
    QString launchArgument_;
    bool hasBeenVisible_ = false;
    bool isBackNavigationEnabled_ = true;
    bool isToastActionRunning_ = false;
};

} // namespace Quorvel::BrightmereApp::Services
