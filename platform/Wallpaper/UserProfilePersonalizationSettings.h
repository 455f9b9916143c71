#pragma once
#include <QCoroTask>
#include <memory>

#include "platform/Storage/StorageItems.h"
#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// Makes a file the desktop background or the lock-screen picture through the
// session's wallpaper backend. The desktop gets a copy of its own under a new
// name for every change (WallpaperFiles).
class UserProfilePersonalizationSettings {
public:
    // Whether this session can set the desktop background at all.
    static bool IsSupported();
    // Whether this session can set that target; the lock screen only where
    // the desktop shows a picture of its own there.
    static bool IsSupported(WallpaperTarget target);
    // Whether the desktop shows a picture of its own there at all.
    static bool ShowsTarget(WallpaperTarget target);
    // What is missing when IsSupported says no, as one line.
    static QString WhyUnsupported(WallpaperTarget target);
    static UserProfilePersonalizationSettings& Current();

    // True only when the desktop took the picture. A file that cannot be
    // read fails with the file failure.
    QCoro::Task<bool> TrySetWallpaperImageAsync(Storage::StorageFilePtr file);
    QCoro::Task<bool> TrySetLockScreenImageAsync(Storage::StorageFilePtr file);

    // The backend in use (chosen on first use); a test may put its own.
    static std::shared_ptr<IWallpaperBackend> Backend();
    static void SetBackend(std::shared_ptr<IWallpaperBackend> backend); // null: choose again

private:
    UserProfilePersonalizationSettings() = default;
    QCoro::Task<bool> TrySetAsync(WallpaperTarget target, Storage::StorageFilePtr file);
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
