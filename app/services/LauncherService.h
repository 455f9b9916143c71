#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace Quorvel::BrightmereApp::Services {

// The start-up work of the window that follows the data migration, and the
// answer to changes of the application data made by other processes.
class LauncherService {
public:
    struct DisplayResolution {
        bool Changed = false; // the stored display size was replaced
        QSizeF Size;          // the measured size, stored or not
    };

    // What the start-up reaches; each does the real work unless a test puts its own.
    struct Seam {
        std::function<QCoro::Task<>()> MigrateAsync;
        // The main display's resolution from the native settings component; none without one.
        std::function<std::optional<QSizeF>()> MainDisplaySize;
        // The size of the window's screen.
        std::function<QSizeF()> DisplaySizeFromUI;
        std::function<QCoro::Task<>()> UpdateAppLocalCacheIfNeededAsync;
        std::function<QCoro::Task<>()> RunSlideshowOnceAsync;
        std::function<QCoro::Task<>(bool force)> InitializeAllTasksAsync;
        std::function<QCoro::Task<>()> SyncPicturesAsync;
        std::function<QCoro::Task<>(const QString& title, const QString& message)> ShowMessageAsync;
    };
    static Seam& Actions();
    static Seam RealActions();

    // Checks the display size, then starts the data migration and its
    // continuation; nothing waits for them.
    static void InitializeApp();
    // Stores a new display size (never 0 × 0) and tells whether it changed.
    static DisplayResolution UpdateDisplayResolutionIfRequired();
    // The continuation of the migration, with the display check made before
    // it. A failed migration dismisses the splash and tells the user, and
    // nothing that needs the data follows; otherwise the splash is dismissed,
    // data changes are listened to and the post-initialise steps start.
    static QCoro::Task<> DataMigrationComplete(QCoro::Task<> migration, DisplayResolution resolution);
    // Whether a daily source needs pictures of another size for the display.
    static bool NeedsNewPictureSizes(const QSizeF& size);
    // The display-size event for a size, else the cache refresh; the
    // slideshow once when a target shows it without a picture; the tasks.
    static QCoro::Task<> PostInitializeSteps(QSizeF size);
    // The application data changed in another process or by roaming.
    static QCoro::Task<> RoamingDataChangedAsync(const void* sender, const void* args);
};

} // namespace Quorvel::BrightmereApp::Services
