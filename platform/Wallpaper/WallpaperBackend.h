#pragma once
#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>
#include <memory>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

Q_DECLARE_LOGGING_CATEGORY(lcWallpaper)

enum class WallpaperTarget { Background, Lockscreen };

// The file name part of a target ("background", "lockscreen").
QString TargetName(WallpaperTarget target);

// One desktop's way of showing a picture. IsSupported is a real probe (a
// schema installed, a service on the bus); Set hands over a file the desktop
// may keep reading and answers true only when the desktop took it.
class IWallpaperBackend {
public:
    virtual ~IWallpaperBackend() = default;
    virtual QString Name() const = 0;
    virtual bool IsSupported(WallpaperTarget target) = 0;
    virtual QCoro::Task<bool> Set(WallpaperTarget target, QString file) = 0;
    // Whether the desktop shows a picture of its own on the target at all
    // (GNOME's lock screen does not). A target it does not show is nothing
    // to do; one it shows but cannot be set now (a service missing) is a failure.
    virtual bool ShowsTarget(WallpaperTarget target) const;
    // What is missing when IsSupported says no, as one line.
    virtual QString WhyUnsupported(WallpaperTarget target);
};

// The backend of this session: the one the "Backend" setting of the
// "Wallpaper" local container names ("gsettings", "plasma", "xfconf",
// "portal"), else the one XDG_CURRENT_DESKTOP calls for, else the portal.
// Plasma and xfconf stand behind the portal for the desktop background:
// while their service is not on the bus, the portal takes the picture where
// it answers.
std::unique_ptr<IWallpaperBackend> ChooseBackend();
// The same from the given texts (for the setting an empty text means none).
std::unique_ptr<IWallpaperBackend> ChooseBackend(const QString& forced, const QString& currentDesktop);

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
