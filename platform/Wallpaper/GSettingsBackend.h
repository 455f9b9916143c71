#pragma once
#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// Desktops that keep their background in GSettings. Each writes its own
// schema; the picture is already fitted to the display, so it is shown
// zoomed (filling the screen without borders). None shows a picture of its
// own on the lock screen.
class GSettingsBackend final : public IWallpaperBackend {
public:
    enum class Family {
        Gnome,    // org.gnome.desktop.background (also Budgie and Unity)
        Cinnamon, // org.cinnamon.desktop.background
        Mate,     // org.mate.background
    };
    explicit GSettingsBackend(Family family) : family_(family) {}

    QString Name() const override { return QStringLiteral("gsettings"); }
    bool IsSupported(WallpaperTarget target) override;
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override;
    bool ShowsTarget(WallpaperTarget target) const override { return target == WallpaperTarget::Background; }
    QString WhyUnsupported(WallpaperTarget target) override;

    Family family() const { return family_; }

private:
    Family family_;
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
