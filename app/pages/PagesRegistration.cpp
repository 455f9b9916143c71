#include "app/pages/PagesRegistration.h"

#include "app/shell/PageRegistry.h"

namespace Quorvel::BrightmereApp::Pages {

namespace {
QUrl Page(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/") + QString::fromLatin1(file));
}
} // namespace

void RegisterPages() {
    PageRegistry::Register(PageTypes::NetworkPage, Page("network/NetworkPage.qml"));
    PageRegistry::Register(PageTypes::BackgroundPage, Page("target/BackgroundPage.qml"));
    PageRegistry::Register(PageTypes::LockscreenPage, Page("target/LockscreenPage.qml"));
    PageRegistry::Register(PageTypes::PicturePage, Page("picture/PicturePage.qml"));
    PageRegistry::Register(PageTypes::PictureOverlayPage, Page("overlay/PictureOverlayPage.qml"));
    PageRegistry::Register(PageTypes::BingImagePage, Page("online/BingImagePage.qml"));
    PageRegistry::Register(PageTypes::WinSpotlightImagePage, Page("online/WinSpotlightImagePage.qml"));
    PageRegistry::Register(PageTypes::AboutPage, Page("about/AboutPage.qml"));
    PageRegistry::Register(PageTypes::DonationPage, Page("donation/DonationPage.qml"));
    PageRegistry::Register(PageTypes::AppUpdatePage, Page("update/AppUpdatePage.qml"));
}

} // namespace Quorvel::BrightmereApp::Pages
