#include "data/Settings/SnapshotTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace Quorvel::BrightmereApp::Data::Containers::SnapshotTexts {

QString DateTimeWithOffset(const QDateTime& value) {
    const QLocale locale;
    // The long time form without its zone name: the offset follows instead.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // The short date with the full year, as the general date form has it in
    // every locale (the short form alone has two digits in many).
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    dateFormat.replace(twoDigitYear, QStringLiteral("yyyy"));
    const int offset = value.offsetFromUtc();
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1 %2 %3%4:%5")
        .arg(locale.toString(value.date(), dateFormat), locale.toString(value.time(), timeFormat.trimmed()), sign)
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString Single(float value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QLatin1Char('-') + QString(QChar(0x221E)) : QString(QChar(0x221E));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    const QLocale locale;
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    if (text.startsWith(QLatin1Char('-'))) text.replace(0, 1, locale.negativeSign());
    return text;
}

QString Thickness(const Platform::Thickness& value) {
    auto part = [](double v) {
        return std::isfinite(v) ? QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest)
                                : QStringLiteral("Auto");
    };
    return QStringLiteral("%1,%2,%3,%4").arg(part(value.Left), part(value.Top), part(value.Right), part(value.Bottom));
}

} // namespace Quorvel::BrightmereApp::Data::Containers::SnapshotTexts
