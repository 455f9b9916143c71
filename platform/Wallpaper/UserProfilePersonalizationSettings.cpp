/*
 * Sets a picture as background or lock screen through one backend shared by the process. The
 * backend is chosen at first use and kept under a mutex, and the queries are passed on to it. Both
 * public setters end in TrySetAsync, which stages the file on a pool thread, gives the staged path
 * to the backend, and keeps or discards the staged file by the result.
 */
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"

#include <mutex>

#include "platform/Threading/RunBlocking.h"
#include "platform/Wallpaper/WallpaperFiles.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {
std::mutex g_mutex;
std::shared_ptr<IWallpaperBackend> g_backend;
} // namespace

std::shared_ptr<IWallpaperBackend> UserProfilePersonalizationSettings::Backend() {
    // The lock is held during the choice too, so concurrent first callers get the same backend.
    // ChooseBackend must not call back into this class, as the mutex is not recursive.
    std::lock_guard lock(g_mutex);
    if (!g_backend) {
        g_backend = ChooseBackend();
        qCInfo(lcWallpaper) << "Wallpaper backend:" << g_backend->Name();
    }
    return g_backend;
}

void UserProfilePersonalizationSettings::SetBackend(std::shared_ptr<IWallpaperBackend> backend) {
    std::lock_guard lock(g_mutex);
    // Setting null makes the next Backend() call choose afresh.
    g_backend = std::move(backend);
}

bool UserProfilePersonalizationSettings::IsSupported() { return IsSupported(WallpaperTarget::Background); }

bool UserProfilePersonalizationSettings::IsSupported(WallpaperTarget target) { return Backend()->IsSupported(target); }

bool UserProfilePersonalizationSettings::ShowsTarget(WallpaperTarget target) { return Backend()->ShowsTarget(target); }

QString UserProfilePersonalizationSettings::WhyUnsupported(WallpaperTarget target) {
    return Backend()->WhyUnsupported(target);
}

UserProfilePersonalizationSettings& UserProfilePersonalizationSettings::Current() {
    static UserProfilePersonalizationSettings current;
    return current;
}

QCoro::Task<bool> UserProfilePersonalizationSettings::TrySetWallpaperImageAsync(Storage::StorageFilePtr file) {
    return TrySetAsync(WallpaperTarget::Background, std::move(file));
}

QCoro::Task<bool> UserProfilePersonalizationSettings::TrySetLockScreenImageAsync(Storage::StorageFilePtr file) {
    return TrySetAsync(WallpaperTarget::Lockscreen, std::move(file));
}

QCoro::Task<bool> UserProfilePersonalizationSettings::TrySetAsync(WallpaperTarget target,
                                                                  Storage::StorageFilePtr file) {
    if (!file) co_return false;
    // This copy keeps the backend alive across the awaits below, even if SetBackend replaces the
    // shared one meanwhile.
    auto backend = Backend();
    if (!backend->IsSupported(target)) co_return false;
    // The path is read before the work leaves this thread, so the pool gets a string and not the
    // file object.
    const QString source = file->Path();
    auto staging = Threading::RunBlocking([target, source] { return WallpaperFiles::Stage(target, source); });
    const QString staged = co_await std::move(staging);
    auto setting = backend->Set(target, staged);
    const bool set = co_await std::move(setting);
    if (set) WallpaperFiles::Keep(target, staged);
    else WallpaperFiles::Discard(staged);
    co_return set;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
