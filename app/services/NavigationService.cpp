#include "app/services/NavigationService.h"

namespace Quorvel::BrightmereApp::Services {

NavigationService::NavigationService(IRootFrame* rootFrame, QString launchArgument, QObject* parent)
    : QObject(parent), rootFrame_(rootFrame), launchArgument_(std::move(launchArgument)) {}

void NavigationService::Navigate(const PageType& pageType, const QVariant& parameter, NavigationLevel level) {
    if (pageType.isEmpty() || !rootFrame_) return;
    rootFrame_->Navigate(pageType, parameter, level);
}

void NavigationService::GoBack() {
    if (rootFrame_ && isBackNavigationEnabled_ && rootFrame_->CanGoBack()) rootFrame_->GoBack();
}

void NavigationService::TrySelectPage(const QString& secondaryTileId) {
    if (rootFrame_) rootFrame_->TrySelectPage(secondaryTileId);
}

void NavigationService::RefreshMenu() {
    if (rootFrame_) rootFrame_->RefreshMenu();
}

void NavigationService::RefreshCurrentView() {
    if (rootFrame_) rootFrame_->RefreshCurrentView();
}

void NavigationService::Reload(const PageType& pageType) {
    if (rootFrame_) rootFrame_->Reload(pageType);
}

} // namespace Quorvel::BrightmereApp::Services
