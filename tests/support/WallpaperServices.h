#pragma once
#include <QJsonArray>
#include <QString>

namespace Brightmere::Test {

class PrivateBus;

// Small stand-ins for the desktop services that take a wallpaper, each a
// python program on a PrivateBus that records what it was asked (readable
// through Calls()).
//  - "portal": org.freedesktop.portal.Desktop with the Wallpaper interface and
//    its Request objects. Modes: "accept" (answers 0), "refuse" (answers 2),
//    "silent" (never answers), "nolockscreen" (refuses set-on other than
//    "background"), "nointerface" (no Wallpaper interface at all).
//  - "plasma": org.kde.plasmashell's scripting call. Modes: "accept",
//    "locked" (the call fails as with locked widgets).
//  - "xfconf": org.xfce.Xfconf with the backdrop properties of two monitors,
//    the first with two workspaces. Modes: "accept", "empty" (no properties).
class WallpaperService {
public:
    WallpaperService(PrivateBus& bus, const QString& kind, const QString& mode = QStringLiteral("accept"));

    // What the service was asked, oldest first: objects with a "method"
    // member and the call's arguments.
    QJsonArray Calls() const;

private:
    QString busName_;
    QString path_;
};

} // namespace Brightmere::Test
