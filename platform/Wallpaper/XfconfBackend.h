#pragma once
#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// XFCE: the desktop's backdrop properties in xfconf, over D-Bus. Every
// monitor and workspace has its own "last-image"; all of them get the picture.
class XfconfBackend final : public IWallpaperBackend {
public:
    static constexpr const char* Service = "org.xfce.Xfconf";
    static constexpr const char* Path = "/org/xfce/Xfconf";
    static constexpr const char* Interface = "org.xfce.Xfconf";
    static constexpr const char* Channel = "xfce4-desktop";

    QString Name() const override { return QStringLiteral("xfconf"); }
    bool IsSupported(WallpaperTarget target) override;
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override;
    bool ShowsTarget(WallpaperTarget target) const override { return target == WallpaperTarget::Background; }
    QString WhyUnsupported(WallpaperTarget target) override;
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
