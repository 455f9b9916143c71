/*
 * Turns a date or a time into the text of the lock screen by rewriting the culture's own format
 * pattern instead of keeping one pattern per language. Both converters take the device's pattern,
 * cut out what the lock screen leaves out, cache the result and let the current culture format the
 * value with it. The date converter ties its cache to the culture's name and has a second path
 * that reports a failure and falls back to the English pattern.
 */
#include "app/converters/LockscreenDateConverters.h"

#include <QDateTime>
#include <QLocale>
#include <array>

#include "core/Device/Device.h"
#include "core/Telemetry.h"
#include "platform/Exception.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Converters {

namespace {
using Platform::Locale;

// Both members point to null-terminated literals, so the table can be built at compile time.
struct Replacement {
    const char16_t* fragment;
    // Empty for a plain removal. Two entries put a blank and a quote back, because their fragment
    // swallowed the quote that begins a literal.
    const char16_t* by;
};

// In order: the year and the words around it in the cultures' long dates.
constexpr std::array<Replacement, 28> kLongDate{{
    {u" 'de' yyyy", u""},   {u" de yyyy", u""},     {u" de 'yyyy", u" '"},     {u",yyyy", u""},
    {u", yyyy", u""},       {u" yyyy' р.'", u""},   {u" 'yyyy", u" '"},        {u" yyyy'.", u""},
    {u" yyyy.", u""},       {u" yyyy,", u""},       {u" yyyy", u""},           {u"yyyy'ꈎ' ", u""},
    {u"yyyy 'йил' ", u""},  {u"yyyy 'yil' ", u""},  {u"yyyyᠣᠨ ", u""},          {u"yyyy 'оны' ", u""},
    {u"yyyy'년' ", u""},    {u"yyyy'年'", u""},      {u"yyyy. ", u""},          {u"yyyy ", u""},
    {u"'ቀን'", u""},         {u"'-cü il'", u""},     {u" 'й'", u""},            {u"'(e)ko'", u""},
    {u" 'г.'", u""},        {u" 'წელი'", u""},      {u" 'ж.'", u""},           {u"'-ж.'", u""},
}};

// The match is exact: a plain date, or a string that could be read as a date, is not accepted.
bool IsDateTime(const QVariant& value) { return value.metaType() == QMetaType::fromType<QDateTime>(); }

QString Pattern(const QLocale& culture) { return culture.dateFormat(QLocale::LongFormat); }
} // namespace

QString DateToLockscreenLongDateConverter::TransformPattern(QString pattern) {
    // Each entry works on what the earlier ones left, so order matters. "dddd, MMMM d, yyyy" loses
    // ", yyyy" and becomes "dddd, MMMM d"; had " yyyy" run first, the comma would stay. "d MMMM
    // yyyy 'г.'" first loses " yyyy", and a later entry then takes " 'г.'".
    for (const Replacement& r : kLongDate)
        pattern.replace(QString::fromUtf16(r.fragment), QString::fromUtf16(r.by), Qt::CaseSensitive);
    return pattern;
}

QString DateToLockscreenLongDateConverter::FormatWithDerivedPattern(const QDateTime& value,
                                                                     const QString& culturePattern) {
    const QLocale culture = Core::Device::CurrentCulture();
    const QString name = Locale::CultureName(culture);
    // The given pattern counts only when the cache is empty or the culture has changed; otherwise
    // it is ignored.
    if (pattern_.isEmpty() || cultureName_.compare(name, Qt::CaseInsensitive) != 0) {
        cultureName_ = name;
        pattern_ = TransformPattern(culturePattern);
    }
    return culture.toString(value, pattern_);
}

QVariant DateToLockscreenLongDateConverter::Convert(const QVariant& value) {
    if (!IsDateTime(value)) return {};
    const QDateTime dateTime = value.toDateTime();
    try {
        // The source is asked on every call, even with a filled cache, so a throw from it leads to
        // the fallback at any time.
        return FormatWithDerivedPattern(dateTime, SourcePattern ? SourcePattern() : Core::Device::LongDatePattern());
    } catch (const std::exception&) {
        const QLocale culture = Core::Device::CurrentCulture();
        const QLocale uiCulture = Core::Device::CurrentUICulture();
        Core::StringProperties properties;
        properties.insert(QStringLiteral("CurrentCulture.Name"), Locale::CultureName(culture));
        properties.insert(QStringLiteral("CurrentCulture.TwoLetter"), QLocale::languageToCode(culture.language()));
        properties.insert(QStringLiteral("CurrentUICulture.Name"), Locale::CultureName(uiCulture));
        properties.insert(QStringLiteral("CurrentUICulture.TwoLetter"), QLocale::languageToCode(uiCulture.language()));
        // Stays empty when reading the pattern fails again; the inner catch keeps that second
        // failure from stopping the report.
        QString longDatePattern;
        try {
            longDatePattern = Core::Device::LongDatePattern();
        } catch (...) {
        }
        properties.insert(QStringLiteral("DateTimeFormatInfo.LongDatePattern"), longDatePattern);
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::DTC001, QString(),
                                        &properties);
        // From now on the English pattern, derived again on every call.
        pattern_.clear();
        // Only the order of the parts is English; the names of days and months still come from the
        // current culture.
        return FormatWithDerivedPattern(dateTime, Pattern(QLocale(QStringLiteral("en"))));
    }
}

namespace {
// Whether the pattern writes AM or PM (an "a" or "A" outside quotes).
bool HasDesignator(const QString& pattern) {
    bool quoted = false;
    for (const QChar c : pattern) {
        // A doubled quote flips the state twice and so changes nothing.
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A')) return true;
    }
    return false;
}
} // namespace

QString DateToLockscreenShortTimeConverter::TransformPattern(const QString& pattern) {
    // Qt writes the AM/PM designator as "AP", "ap", "A" or "a"; it goes with
    // the blank before it (or, at the start, after it). Quoted text stays.
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            continue;
        }
        // The lock screen's clock shows no seconds, whatever the culture's short form has.
        if (!quoted && c == u's') {
            while (i + 1 < pattern.size() && pattern.at(i + 1) == u's') ++i;
            // Takes the separator that led to the seconds: "h:mm:ss AP" becomes "h:mm AP" here and
            // "h:mm" once the designator is gone.
            if (!out.isEmpty() && (out.endsWith(u':') || out.endsWith(u'.'))) out.chop(1);
            continue;
        }
        if (!quoted && (c == u'a' || c == u'A')) {
            if (i + 1 < pattern.size() && (pattern.at(i + 1) == u'p' || pattern.at(i + 1) == u'P')) ++i;
            // "AP h:mm" has nothing before the designator, so the blank after it is skipped
            // instead and "h:mm" remains.
            if (out.endsWith(u' ')) out.chop(1);
            else if (i + 1 < pattern.size() && pattern.at(i + 1) == u' ') ++i;
            continue;
        }
        out += c;
    }
    return out.replace(u':', QChar(0x2236));
}

QVariant DateToLockscreenShortTimeConverter::Convert(const QVariant& value) {
    if (!IsDateTime(value)) return {};
    if (pattern_.isEmpty()) {
        const QString source = Core::Device::ShortTimePattern();
        pattern_ = TransformPattern(source);
        // Must look at the source, since the transformed pattern has already lost its designator.
        twelveHours_ = HasDesignator(source);
    }
    QTime time = value.toDateTime().time();
    // Without its designator Qt counts "h" from 0 to 23; the culture meant 1 to 12.
    if (twelveHours_) time.setHMS(time.hour() % 12 == 0 ? 12 : time.hour() % 12, time.minute(), time.second());
    return Core::Device::CurrentCulture().toString(time, pattern_);
}

} // namespace Quorvel::BrightmereApp::Converters
