/*
 * Prepares text for XML and turns byte counts into short, culture-aware size texts. The functions
 * keep no state beyond constant tables, so calls don't depend on each other. Sizes run through
 * range checks, a choice of unit, then rounding and formatting.
 */
#include "core/Helpers/StringHelper.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "core/Rounding.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Helpers {

namespace {
// The position in the list is the power of 1024: index 2, "MB", stands for 1024 * 1024 bytes.
const QStringList& Units() {
    static const QStringList units{QStringLiteral("bytes"), QStringLiteral("KB"), QStringLiteral("MB"),
                                   QStringLiteral("GB"),    QStringLiteral("TB"), QStringLiteral("PB"),
                                   QStringLiteral("EB"),    QStringLiteral("ZB"), QStringLiteral("YB")};
    return units;
}
} // namespace

QString StringHelper::ConvertToWellFormatedXmlValue(const QString& value) {
    // Turns "a & b &lt;" into "a &amp; b &lt;". Names are matched by shape only, two to six
    // letters, not against a list of known entities.
    static const QRegularExpression lone(QStringLiteral("&(?![a-zA-Z]{2,6};|#[0-9]{2,4};)"));
    QString out = value;
    out.replace(lone, QStringLiteral("&amp;"));
    return out;
}

QString StringHelper::EscapeXml(const QString& value) {
    QString out = value.toHtmlEscaped(); // & < > "
    // Must come second: done first, the "&" of "&apos;" would itself be escaped.
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return out;
}

std::pair<QString, QString> StringHelper::GetFriendlyDisplaySizeValue(std::uint64_t value, int maxDecimalPlaces,
                                                                      const QString& unit) {
    int unitIndex = -1;
    if (!unit.isEmpty()) {
        unitIndex = Units().indexOf(unit);
        if (unitIndex < 0) throw Platform::ArgumentOutOfRangeException(QStringLiteral("unit"));
    }
    if (maxDecimalPlaces < 0) throw Platform::ArgumentOutOfRangeException(QStringLiteral("maxDecimalPlaces"));

    QLocale locale;
    if (value == 0)
        return {locale.toString(0.0, 'f', maxDecimalPlaces), unit.isEmpty() ? QStringLiteral("bytes") : unit};

    // Zero has returned by now, as its logarithm is not finite. 1536 gives 1, so adjusted becomes
    // 1.5.
    int magnitude = unitIndex >= 0
                        ? unitIndex
                        : static_cast<int>(std::floor(std::log(static_cast<long double>(value)) / std::log(1024.0L)));
    long double adjusted = static_cast<long double>(value) / std::pow(2.0L, 10 * magnitude);
    // Keeps four-digit numbers out of the text: 1000 bytes move up to 0.9766 KB, shown as "0.98"
    // with two places.
    if (RoundHalfToEven(static_cast<double>(adjusted), maxDecimalPlaces) >= 1000.0 && magnitude + 1 < Units().size()) {
        magnitude += 1;
        adjusted /= 1024.0L;
    }
    const double shown = static_cast<double>(adjusted);
    const bool whole = shown == std::floor(shown);
    // Whole values drop their decimals: 2048 gives "2", not "2.00".
    const int places = whole ? 0 : maxDecimalPlaces;
    return {locale.toString(RoundHalfToEven(shown, places), 'f', places), Units().at(magnitude)};
}

} // namespace Quorvel::BrightmereApp::Core::Helpers
