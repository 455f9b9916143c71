#pragma once
#include <QString>
#include <QVariant>
#include <functional>

namespace Quorvel::BrightmereApp::Converters {

// A date the way the lock screen writes it: weekday, day and month without
// the year, from the culture's long-date pattern (Qt's format tokens). The
// pattern is derived once per culture. Any other value is unset.
class DateToLockscreenLongDateConverter {
public:
    QVariant Convert(const QVariant& value);
    // The long-date pattern without the year and what belongs to it.
    static QString TransformPattern(QString pattern);

    // Where the culture's long-date pattern comes from (the device's by default).
    std::function<QString()> SourcePattern;

private:
    QString FormatWithDerivedPattern(const QDateTime& value, const QString& culturePattern);

    QString pattern_;
    QString cultureName_;
};

// A time the way the lock screen writes it: without an AM/PM designator, its
// hours and minutes parted by a ratio sign (U+2236). The pattern is derived
// once, on first use. Any other value is unset.
class DateToLockscreenShortTimeConverter {
public:
    QVariant Convert(const QVariant& value);
    static QString TransformPattern(const QString& pattern);

private:
    QString pattern_;
    bool twelveHours_ = false; // the culture's pattern counted hours with AM/PM
};

} // namespace Quorvel::BrightmereApp::Converters
