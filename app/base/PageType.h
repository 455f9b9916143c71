#pragma once
#include <QString>

namespace Quorvel::BrightmereApp {

// A page is known by its short type name: the breadcrumb title is the
// resource "<name>/Title", page views are tracked under it, and the page
// registry maps it to the page's QML component.
using PageType = QString;

namespace PageTypes {
inline const PageType BackgroundPage = QStringLiteral("BackgroundPage");
inline const PageType LockscreenPage = QStringLiteral("LockscreenPage");
inline const PageType BingImagePage = QStringLiteral("BingImagePage");
inline const PageType WinSpotlightImagePage = QStringLiteral("WinSpotlightImagePage");
inline const PageType NetworkPage = QStringLiteral("NetworkPage");
inline const PageType AboutPage = QStringLiteral("AboutPage");
inline const PageType DonationPage = QStringLiteral("DonationPage");
inline const PageType AppUpdatePage = QStringLiteral("AppUpdatePage");
inline const PageType PicturePage = QStringLiteral("PicturePage");
inline const PageType PictureOverlayPage = QStringLiteral("PictureOverlayPage");
// Navigating to the shell itself with a tile id opens that id's menu page.
inline const PageType NavigationControl = QStringLiteral("NavigationControl");
} // namespace PageTypes

} // namespace Quorvel::BrightmereApp
