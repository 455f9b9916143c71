#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <functional>
#include <memory>

#include "platform/System/SystemSettingsManager.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// Keeps the cached pictures in step with the display. The size refresh and
// the refresh of the current pictures work on the same files, so they never
// run at the same time, in this process or another. Each takes the refresh
// lock first and then, while it rewrites a source's files, that source's
// provider lock, which the source's request road takes too; never the other
// way round. A provider lock not had in time fails that work and touches no file.
class CacheHelper {
public:
    // With the user's consent, stores a changed main-display resolution and
    // refreshes for it. Failures reach the caller.
    static QCoro::Task<> DetectDisplaySizeChangeAsync();
    // The online sources' optimal sizes for the display, then the refresh of
    // the three providers in the order archive, Spotlight, local folders.
    // Failures reach the caller (the later providers then do not run).
    static QCoro::Task<> UpdateOptimalSizeAsync(QSizeF displaySize);
    // Brings the fitted files of the six stored current pictures up to date
    // and announces each again; a failing step (a provider lock not had in
    // time included) is reported and the next runs.
    static QCoro::Task<> UpdateAppLocalCacheIfNeededAsync();

    // The lock both refreshes take.
    static constexpr const char* RefreshLockName = "img-cache-refresh";

    // What reads the main display; tests put their own.
    using DisplayReaderFactory = std::function<std::unique_ptr<Settings_HandlerNt::ISystemSettingsManager>()>;
    static void SetDisplayReaderFactory(DisplayReaderFactory factory); // null: the system's
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
