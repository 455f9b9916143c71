#pragma once
#include <QDateTime>

#include "platform/SettingsValue.h"

// Time arithmetic the two schedulers share.
namespace Quorvel::BrightmereApp::Tasks::Schedulers::SchedulerTime {

// Minutes from `from` to `to`, fractions included (negative when `to` is
// earlier); 0 when either is not a valid time.
double MinutesBetween(const QDateTime& from, const QDateTime& to);

// Exactly 24 hours later, whatever the daylight-saving rules of the zone.
QDateTime OneDayLater(const QDateTime& value);

// The time of day a stored change or alert time names: the hours and minutes
// components of the span, as a day-long span counts them (days left out).
struct TimeOfDay {
    int Hours = 0;
    int Minutes = 0;
};
TimeOfDay TimeOfDayOf(Platform::TimeSpan span);

// Today (now's date) at that time, seconds and milliseconds 0, with now's
// UTC offset. A negative span names no time of day: ArgumentOutOfRangeException.
QDateTime TodayAt(const QDateTime& now, TimeOfDay time);

// Whether the chosen minute has not begun yet today: now's hour is before the
// chosen one, or the same with now's minute before the chosen one.
bool IsStillAheadToday(const QDateTime& now, TimeOfDay time);

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers::SchedulerTime
