#pragma once
#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// KDE Plasma: the desktop background through the shell's scripting call
// (every desktop containment gets the image wallpaper with the picture), the
// lock screen through the screen locker's configuration file, which it reads
// each time it locks.
class PlasmaBackend final : public IWallpaperBackend {
public:
    static constexpr const char* Service = "org.kde.plasmashell";
    static constexpr const char* Path = "/PlasmaShell";
    static constexpr const char* Interface = "org.kde.PlasmaShell";

    QString Name() const override { return QStringLiteral("plasma"); }
    bool IsSupported(WallpaperTarget target) override;
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override;
    QString WhyUnsupported(WallpaperTarget target) override;

    // The script that shows the picture on every desktop.
    static QString DesktopScript(const QString& file);
    // The screen locker's configuration: $XDG_CONFIG_HOME/kscreenlockerrc.
    static QString LockscreenConfigPath();
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
