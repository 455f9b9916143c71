#pragma once
#include <QString>

#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// The copies handed to the desktop: "<local folder>/Wallpaper/<target>-<n>.<ext>",
// a new number for each change, so that the desktop reloads and the picture
// cache's clean-up never deletes what the desktop shows.
class WallpaperFiles {
public:
    static QString Folder();

    // Copies `source` whole under the next number (temporary file, then
    // rename) and returns the copy's path. Throws the file failures.
    static QString Stage(WallpaperTarget target, const QString& source);
    // After the desktop took `staged`: keeps it and the one before it (still
    // shown until the desktop has switched) and deletes the older ones.
    static void Keep(WallpaperTarget target, const QString& staged);
    // After the desktop refused `staged`: deletes it, so the shown one stays.
    static void Discard(const QString& staged);
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
