/*
 * Converts stored options and text into minutes, dates, colours and font weights. The functions
 * keep no changing state, and only IsPauseRunning depends on the clock. Options and text that are
 * not recognised give a neutral result instead of an error, except that a colour of the right
 * length with a bad digit throws. AddPauseDelay computes an end date of the kind that
 * IsPauseRunning tests.
 */
#include "data/Extensions.h"

#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::Extensions {

using Enums::PauseDelayOption;
using Enums::SlideshowTimingOption;

std::int32_t ToMinutes(SlideshowTimingOption option) {
    switch (option) {
    case SlideshowTimingOption::FifteenMinutes: return 15;
    case SlideshowTimingOption::ThirtyMinutes: return 30;
    case SlideshowTimingOption::OneHour: return 60;
    case SlideshowTimingOption::TwoHours: return 120;
    case SlideshowTimingOption::ThreeHours: return 180;
    case SlideshowTimingOption::SixHours: return 360;
    case SlideshowTimingOption::NineHours: return 540;
    case SlideshowTimingOption::TwelveHours: return 720;
    case SlideshowTimingOption::EighteenHours: return 1080;
    case SlideshowTimingOption::OneDay: return 1440;
    case SlideshowTimingOption::TwoDays: return 2880;
    case SlideshowTimingOption::ThreeDays: return 4320;
    case SlideshowTimingOption::FiveDays: return 7200;
    case SlideshowTimingOption::SevenDays: return 10080;
    // Reached by SpecificTime, UserPresent and Startup, and by a stored number that matches no
    // option. Callers must check for 0 before using the result as a period or divisor.
    default: return 0;
    }
}

QDateTime AddPauseDelay(const QDateTime& date, PauseDelayOption option) {
    switch (option) {
    case PauseDelayOption::TwoDays:
    case PauseDelayOption::MoreTwoDays: return date.addDays(2);
    case PauseDelayOption::ThreeDays:
    case PauseDelayOption::MoreThreeDays: return date.addDays(3);
    case PauseDelayOption::FourDays:
    case PauseDelayOption::MoreFourDays: return date.addDays(4);
    case PauseDelayOption::FiveDays:
    case PauseDelayOption::MoreFiveDays: return date.addDays(5);
    case PauseDelayOption::SixDays:
    case PauseDelayOption::MoreSixDays: return date.addDays(6);
    case PauseDelayOption::OneWeek:
    case PauseDelayOption::MoreOneWeek: return date.addDays(7);
    case PauseDelayOption::TwoWeeks:
    case PauseDelayOption::MoreTwoWeeks: return date.addDays(14);
    case PauseDelayOption::ThreeWeeks:
    case PauseDelayOption::MoreThreeWeeks: return date.addDays(21);
    // QDateTime::addMonths keeps the day where it exists, else takes the month's last day.
    case PauseDelayOption::OneMonth:
    case PauseDelayOption::MoreOneMonth: return date.addMonths(1);
    case PauseDelayOption::TwoMonths:
    // Two months are added in one step, which differs from adding one month twice: 31 January
    // gives 31 March, while going through the end of February would give 28 or 29 March.
    case PauseDelayOption::MoreTwoMonths: return date.addMonths(2);
    case PauseDelayOption::ThreeMonths:
    case PauseDelayOption::MoreThreeMonths: return date.addMonths(3);
    // None, Resume and unknown numbers add nothing. If the date passed in was the current time,
    // IsPauseRunning then reports false.
    default: return date;
    }
}

bool IsPauseRunning(const std::optional<QDateTime>& until) {
    // The difference is signed and must be above zero, so a pause that ends at this very
    // millisecond is already over. A missing or invalid date counts as no pause.
    return until && until->isValid() && Platform::Clock::Now().msecsTo(*until) > 0;
}

namespace {
int HexPair(const QString& text, int at) {
    bool ok = false;
    const QString pair = text.mid(at, 2);
    // The digits are checked one by one because toInt alone is more lenient: it would read "+5" as
    // 5.
    for (QChar c : pair)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            throw Platform::FormatException(QStringLiteral("'%1' is not a hexadecimal number.").arg(pair));
    int v = pair.toInt(&ok, 16);
    // An empty pair passes the loop above and is rejected only here. The caller checks the length
    // first, so its pairs have two characters.
    if (!ok) throw Platform::FormatException(QStringLiteral("'%1' is not a hexadecimal number.").arg(pair));
    return v;
}
} // namespace

QColor GetColorFromHexString(const QString& text, bool withAlpha) {
    const QColor fallback = withAlpha ? QColor(0, 0, 0, 0) : QColor(0, 0, 0, 255);
    // Only the emptiness test trims. Text with a space before the '#' therefore gets the fallback.
    if (text.trimmed().isEmpty() || !text.startsWith(QLatin1Char('#'))) return fallback;
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    if (hex.size() == 8) {
        // Alpha comes first: "#80FF0000" gives a = 128, r = 255, g = 0, b = 0. The alpha pair is
        // parsed even when withAlpha is false, so a bad digit there still throws although 255
        // replaces the value.
        int a = HexPair(hex, 0), r = HexPair(hex, 2), g = HexPair(hex, 4), b = HexPair(hex, 6);
        return QColor(r, g, b, withAlpha ? a : 255);
    }
    // Six digits carry no alpha, so the colour is opaque even when withAlpha is true.
    if (hex.size() == 6) return QColor(HexPair(hex, 0), HexPair(hex, 2), HexPair(hex, 4), 255);
    return fallback;
}

Platform::FontWeight GetFontWeightFromString(const QString& text) {
    using namespace Platform::FontWeights;
    // Every key in the table has three characters, so text of another length cannot match.
    if (text.size() != 3) return Normal;
    static const std::pair<const char*, Platform::FontWeight> table[] = {
        {"100", Thin},      {"200", ExtraLight}, {"300", Light},      {"350", SemiLight},
        {"400", Normal},    {"500", Medium},     {"600", SemiBold},   {"700", Bold},
        {"800", ExtraBold}, {"900", Black},      {"950", ExtraBlack},
    };
    for (const auto& [t, w] : table)
        if (text == QLatin1String(t)) return w;
    // There is no rounding to a neighbour: "450" ends up here as Normal.
    return Normal;
}

} // namespace Quorvel::BrightmereApp::Data::Extensions
