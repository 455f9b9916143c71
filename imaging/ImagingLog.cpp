/*
 * Defines the imaging log categories and forwards GLib messages from libvips into one of them,
 * keeping their severity.
 */
#include "imaging/ImagingLog.h"

#include <mutex>

#include <glib.h>

namespace Quorvel::BrightmereApp::Imaging {

Q_LOGGING_CATEGORY(lcPersonalization, "brightmere.imaging.personalization")
Q_LOGGING_CATEGORY(lcPictures, "brightmere.imaging.pictures")
// libvips' info lines (every resize's plan) are debug chatter: shown only when
// the category is turned on.
Q_LOGGING_CATEGORY(lcVips, "brightmere.imaging.vips", QtInfoMsg)

namespace {
void ToCategory(const gchar*, GLogLevelFlags level, const gchar* message, gpointer) {
    const QString text = QString::fromUtf8(message).trimmed();
    // The level is a bit mask that can carry extra flags, hence the bit tests, most severe first.
    // Info and debug fall through to the last branch.
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) qCCritical(lcVips).noquote() << text;
    else if (level & G_LOG_LEVEL_WARNING) qCWarning(lcVips).noquote() << text;
    else if (level & G_LOG_LEVEL_MESSAGE) qCInfo(lcVips).noquote() << text;
    else qCDebug(lcVips).noquote() << text;
}
} // namespace

void RouteImagingLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // GLib passes fatal and recursive messages to a handler only if these two flags are
        // included.
        g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          &ToCategory, nullptr);
    });
}

} // namespace Quorvel::BrightmereApp::Imaging
