/*
 * Implements the typed reads, the comparison and the diagnostic text of a settings value held in a
 * variant. The variant's index doubles as the type tag, and the typed getters, the comparison and
 * displayText all depend on that. A getter either finds exactly its own alternative or ends in
 * badCast, which throws.
 */
#include "platform/SettingsValue.h"

#include "platform/BooleanText.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform {

// A value without an enumerator name becomes "Unknown" instead of failing, which keeps the error
// text in badCast usable.
QString ToString(SettingsValueType type) { return EnumKey(type).value_or(QStringLiteral("Unknown")); }

// Valid only while SettingsValueType lists its enumerators in the order of the variant's
// alternatives: index 2 is std::int32_t and Int32 is 2.
SettingsValueType SettingsValue::type() const { return static_cast<SettingsValueType>(v_.index()); }

void SettingsValue::badCast(SettingsValueType wanted) const {
    throw InvalidCastException(
        QStringLiteral("A stored %1 value cannot be read as %2.").arg(ToString(type()), ToString(wanted)));
}

// get_if yields null for any other alternative, so nothing is widened: a stored Int32 of 5 read
// through toInt64 throws. badCast does not return, so the getters need no final return.
#define BRIGHTMERE_GET(Type, Member, Enum)                                                                             \
    if (auto p = std::get_if<Type>(&v_)) return *p;                                                                    \
    badCast(SettingsValueType::Enum);

bool SettingsValue::toBool() const {BRIGHTMERE_GET(bool, toBool, Boolean)} std::int32_t SettingsValue::toInt32() const {
    BRIGHTMERE_GET(std::int32_t, toInt32, Int32)} std::int64_t SettingsValue::toInt64() const {
    BRIGHTMERE_GET(std::int64_t, toInt64, Int64)
}
double SettingsValue::toDouble() const {
    BRIGHTMERE_GET(double, toDouble, Double)} QString SettingsValue::toString() const {
    BRIGHTMERE_GET(QString, toString, String)} QStringList SettingsValue::toStringList() const {
    BRIGHTMERE_GET(QStringList, toStringList, StringList)} QDateTime SettingsValue::toDateTime() const {
    BRIGHTMERE_GET(QDateTime, toDateTime, DateTimeOffset)} TimeSpan SettingsValue::toTimeSpan() const {
    BRIGHTMERE_GET(TimeSpan, toTimeSpan, TimeSpan)} QSizeF SettingsValue::toSize() const {
    BRIGHTMERE_GET(QSizeF, toSize, Size)
}
#undef BRIGHTMERE_GET

const CompositeValue& SettingsValue::toComposite() const {
    if (auto p = std::get_if<std::shared_ptr<const CompositeValue>>(&v_)) return **p;
    badCast(SettingsValueType::Composite);
}

bool SettingsValue::operator==(const SettingsValue& other) const {
    if (v_.index() != other.v_.index()) return false;
    // The variant would compare the two shared pointers, so equal maps held in separate objects
    // would differ; the contents are compared instead.
    if (type() == SettingsValueType::Composite) return toComposite() == other.toComposite();
    // QDateTime's own comparison looks at the instant alone. 12:00+02:00 and 10:00Z are the same
    // instant but count as different values here, because the offset is part of what was stored.
    if (type() == SettingsValueType::DateTimeOffset)
        return toDateTime() == other.toDateTime() && toDateTime().offsetFromUtc() == other.toDateTime().offsetFromUtc();
    return v_ == other.v_;
}

QString SettingsValue::displayText() const {
    switch (type()) {
    case SettingsValueType::None: return {};
    case SettingsValueType::Boolean: return BooleanText(toBool());
    case SettingsValueType::Int32: return QString::number(toInt32());
    case SettingsValueType::Int64: return QString::number(toInt64());
    // Seventeen significant digits let a double be read back exactly, at the price of texts such
    // as 0.10000000000000001 for 0.1.
    case SettingsValueType::Double: return QString::number(toDouble(), 'g', 17);
    case SettingsValueType::String: return toString();
    case SettingsValueType::StringList: return toStringList().join(QLatin1Char(';'));
    case SettingsValueType::DateTimeOffset: return toDateTime().toString(Qt::ISODateWithMs);
    // Printed as raw ticks: 1.5 seconds gives 15000000.
    case SettingsValueType::TimeSpan: return QString::number(toTimeSpan().count());
    case SettingsValueType::Size: return QStringLiteral("%1,%2").arg(toSize().width()).arg(toSize().height());
    case SettingsValueType::Composite: {
        QStringList parts;
        // Recurses into nested composites; Int32 entries a and b holding 1 and 2 give {a=1, b=2}.
        // Separators inside keys or texts are not escaped, so the result is not meant for parsing.
        for (const auto& [k, v] : toComposite()) parts << k + QLatin1Char('=') + v.displayText();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace Quorvel::BrightmereApp::Platform
