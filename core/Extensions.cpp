#include "core/Extensions.h"

#include <cmath>

namespace Quorvel::BrightmereApp::Core::Extensions {

using Enums::PageKey;

QString ToSecondaryTileId(PageKey key) {
    switch (key) {
    case PageKey::About: return QStringLiteral("m_about");
    case PageKey::Background: return QStringLiteral("m_background");
    case PageKey::Lockscreen: return QStringLiteral("m_lockscreen");
    case PageKey::BingImage: return QStringLiteral("m_bing");
    case PageKey::WinSpotlightImage: return QStringLiteral("m_winspotlight");
    case PageKey::Network: return QStringLiteral("m_network");
    case PageKey::Donation: return QStringLiteral("m_donation");
    case PageKey::HealthIssues: return QStringLiteral("m_healthissues");
    case PageKey::AppUpdate: return QStringLiteral("m_appupdate");
    case PageKey::None: throw Platform::NotSupportedException(QStringLiteral("None"));
    }
    throw Platform::NotSupportedException(QString::number(static_cast<int>(key)));
}

QDateTime MaxDateTime() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC); }

QDateTime MinDateTime() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

QDateTime SafeAddSeconds(const QDateTime& time, double seconds) {
    const double ms = seconds * 1000.0;
    const QDateTime max = MaxDateTime();
    const QDateTime min = MinDateTime();
    bool outside = !std::isfinite(ms);
    if (!outside) {
        double room = seconds >= 0 ? static_cast<double>(time.msecsTo(max)) : static_cast<double>(time.msecsTo(min));
        outside = seconds >= 0 ? ms > room : ms < room;
    }
    if (!outside) return time.addMSecs(static_cast<qint64>(std::llround(ms)));
    if (seconds >= 0 || std::isnan(seconds)) return max.addSecs(-1).toOffsetFromUtc(time.offsetFromUtc());
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::LocalTime);
}

} // namespace Quorvel::BrightmereApp::Core::Extensions
