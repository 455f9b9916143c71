/*
 * Converts between date-times, stored spans and the minutes the schedulers reckon in. A span
 * becomes a TimeOfDay, which TodayAt then places on the date of the moment it is given. No
 * function here reads a clock.
 */
#include "tasks/schedulers/SchedulerTime.h"

#include <QTime>
#include <chrono>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers::SchedulerTime {

namespace {
constexpr double MsPerMinute = 60'000.0;
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
} // namespace

double MinutesBetween(const QDateTime& from, const QDateTime& to) {
    if (!from.isValid() || !to.isValid()) return 0.0;
    return double(from.msecsTo(to)) / MsPerMinute;
}

QDateTime OneDayLater(const QDateTime& value) { return value.addSecs(SecondsPerDay); }

TimeOfDay TimeOfDayOf(Platform::TimeSpan span) {
    // Truncating division and remainder keep a negative span's components
    // negative, so that TodayAt can refuse them.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(span).count() % 24;
    // A span of 1 day, 7 hours and 30 minutes is 31 hours or 1890 minutes; the remainders give 7
    // and 30.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(span).count() % 60;
    return {int(hours), int(minutes)};
}

QDateTime TodayAt(const QDateTime& now, TimeOfDay time) {
    // A span of -90 minutes arrives as -1 and -30, which QTime holds to be invalid.
    const QTime at(time.Hours, time.Minutes);
    if (!at.isValid())
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("time"), QStringLiteral("%1:%2 is no time of day.").arg(time.Hours).arg(time.Minutes));
    return QDateTime(now.date(), at, Qt::OffsetFromUTC, now.offsetFromUtc());
}

bool IsStillAheadToday(const QDateTime& now, TimeOfDay time) {
    const QTime current = now.time();
    // At 07:30:00 a chosen 07:30 is no longer ahead.
    return current.hour() < time.Hours || (current.hour() == time.Hours && current.minute() < time.Minutes);
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers::SchedulerTime
