/*
 * Turns a settings value into a type code plus a single column (nothing, an integer or a text) and
 * back again. Encode and Decode are the way in. Simple values go straight into the column, while
 * lists, sizes and composites become JSON text. Inside a composite each entry has to carry its own
 * type code, so ToJson and FromJson call the composite helpers and are called by them in turn. The
 * reading helpers report bad data by throwing Broken, which Decode turns into a FormatException
 * naming the value. The two directions mirror each other, so a change to a written form needs the
 * same change in its reader.
 */
#include "platform/AppData/internal/ValueCodec.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Exception.h"
#include "platform/JsonParse.h"
#include "platform/TextExcerpt.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

namespace {

using nlohmann::json;

// The JSON form of a composite entry and of a nested value carries the code as a number.
constexpr std::int64_t Code(StoredType type) { return static_cast<std::int64_t>(type); }

// Carries only the reason for a failure, because the helpers that throw it do not know which
// stored value they are working on. Decode adds that.
struct Broken {
    QString what;
};

// Doubles keep every bit: 17 significant digits, "inf"/"-inf"/"nan" for the rest.
QString DoubleText(double v) { return QString::number(v, 'g', 17); }
// Also reads back the "inf", "-inf" and "nan" that DoubleText writes. Empty text or trailing
// characters, as in "1.5x", are refused rather than read as 0.
double ParseDouble(const QString& text) {
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok) throw Broken{QStringLiteral("%1 is not a number").arg(QuotedExcerpt(text))};
    return v;
}

// An instant with its offset from UTC, to the millisecond.
QString DateText(const QDateTime& v) {
    // An invalid date is written as empty text, which ParseDate turns back into an invalid date
    // instead of an error.
    if (!v.isValid()) return {};
    // A local time would otherwise be printed without an offset and be read back as another
    // instant on a machine in a different zone. Noon at two hours ahead of UTC ends in
    // "T12:00:00.000+02:00". Only the offset is kept, not the name of the time zone.
    return v.toOffsetFromUtc(v.offsetFromUtc()).toString(Qt::ISODateWithMs);
}
QDateTime ParseDate(const QString& text) {
    if (text.isEmpty()) return {};
    QDateTime v = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!v.isValid()) throw Broken{QStringLiteral("%1 is not a date").arg(QuotedExcerpt(text))};
    return v;
}

json DoubleJson(double v) {
    // JSON has no infinity or NaN, and the library would dump them as null. They are written as
    // strings instead, and JsonDouble accepts both forms.
    if (std::isfinite(v)) return v;
    return DoubleText(v).toStdString();
}
double JsonDouble(const json& j) {
    // Integers pass as well, so a 3 in the JSON reads as 3.0.
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return ParseDouble(QString::fromStdString(j.get<std::string>()));
    throw Broken{QStringLiteral("a number was expected")};
}
json StringJson(const QString& s) { return s.toStdString(); }
QString JsonString(const json& j) {
    if (!j.is_string()) throw Broken{QStringLiteral("a text was expected")};
    return QString::fromStdString(j.get<std::string>());
}
std::int64_t JsonInt(const json& j) {
    // A number with a fraction part is refused even when it is whole: 1.0 parses as a
    // floating-point number, not as an integer.
    if (!j.is_number_integer()) throw Broken{QStringLiteral("an integer was expected")};
    return j.get<std::int64_t>();
}

// Declared ahead because composites and values nest in each other to any depth.
json ToJson(const SettingsValue& value);
SettingsValue FromJson(const json& j);

json ListJson(const QStringList& list) {
    json a = json::array();
    for (const auto& s : list) a.push_back(StringJson(s));
    return a;
}
QStringList JsonList(const json& j) {
    if (!j.is_array()) throw Broken{QStringLiteral("a list was expected")};
    QStringList out;
    for (const auto& e : j) out << JsonString(e);
    return out;
}
json SizeJson(const QSizeF& s) { return json::array({DoubleJson(s.width()), DoubleJson(s.height())}); }
QSizeF JsonSize(const json& j) {
    // The length is checked before j[0] and j[1] are read, since indexing a const array past its
    // end is undefined. Width comes first, as in SizeJson.
    if (!j.is_array() || j.size() != 2) throw Broken{QStringLiteral("a size was expected")};
    return QSizeF(JsonDouble(j[0]), JsonDouble(j[1]));
}
// A composite keeps its order: a list of [key, type, payload].
json CompositeJson(const CompositeValue& c) {
    json a = json::array();
    for (const auto& [k, v] : c) {
        // ToJson gives a [type, payload] pair, which is flattened behind the key. An Int32 of 5
        // under "a" becomes ["a", code of Int32, 5].
        json e = ToJson(v);
        a.push_back(json::array({StringJson(k), e[0], e[1]}));
    }
    return a;
}
CompositeValue JsonComposite(const json& j) {
    if (!j.is_array()) throw Broken{QStringLiteral("a composite was expected")};
    CompositeValue out;
    for (const auto& e : j) {
        if (!e.is_array() || e.size() != 3) throw Broken{QStringLiteral("a composite entry was expected")};
        // Packs type and payload into the pair that FromJson expects. The insert fails when the
        // key is already there, so a repeated key rejects the whole composite instead of silently
        // dropping one of the values.
        if (!out.insert(JsonString(e[0]), FromJson(json::array({e[1], e[2]}))))
            throw Broken{QStringLiteral("a composite repeats a key")};
    }
    return out;
}

// [type, payload]
json ToJson(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return json::array({Code(StoredType::None), nullptr});
    case SettingsValueType::Boolean: return json::array({Code(StoredType::Boolean), value.toBool()});
    case SettingsValueType::Int32: return json::array({Code(StoredType::Int32), value.toInt32()});
    case SettingsValueType::Int64: return json::array({Code(StoredType::Int64), value.toInt64()});
    case SettingsValueType::Double: return json::array({Code(StoredType::Double), DoubleJson(value.toDouble())});
    case SettingsValueType::String: return json::array({Code(StoredType::String), StringJson(value.toString())});
    case SettingsValueType::StringList:
        return json::array({Code(StoredType::StringList), ListJson(value.toStringList())});
    case SettingsValueType::DateTimeOffset:
        return json::array({Code(StoredType::DateTimeOffset), StringJson(DateText(value.toDateTime()))});
    case SettingsValueType::TimeSpan: return json::array({Code(StoredType::TimeSpan), value.toTimeSpan().count()});
    case SettingsValueType::Size: return json::array({Code(StoredType::Size), SizeJson(value.toSize())});
    case SettingsValueType::Composite:
        return json::array({Code(StoredType::Composite), CompositeJson(value.toComposite())});
    }
    throw Broken{QStringLiteral("unknown value type")};
}

// Expects an array of at least two elements and does not check this itself; JsonComposite builds
// the pair after checking the entry's size.
SettingsValue FromJson(const json& j) {
    const std::int64_t code = JsonInt(j[0]);
    const json& p = j[1];
    switch (StoredType(code)) {
    case StoredType::None:
        // A payload beside a none code means that the code and the data disagree, so the entry is
        // refused instead of losing the data.
        if (!p.is_null()) throw Broken{QStringLiteral("a none value carries data")};
        return {};
    case StoredType::Boolean:
        if (!p.is_boolean()) throw Broken{QStringLiteral("a Boolean was expected")};
        return SettingsValue(p.get<bool>());
    case StoredType::Int32: {
        std::int64_t v = JsonInt(p);
        // Checked before the narrowing cast, which would otherwise turn 2147483648 into a negative
        // number.
        if (v < INT32_MIN || v > INT32_MAX) throw Broken{QStringLiteral("a 32-bit integer was expected")};
        return SettingsValue(static_cast<std::int32_t>(v));
    }
    case StoredType::Int64: return SettingsValue(JsonInt(p));
    case StoredType::Double: return SettingsValue(JsonDouble(p));
    case StoredType::String: return SettingsValue(JsonString(p));
    case StoredType::StringList: return SettingsValue(JsonList(p));
    case StoredType::DateTimeOffset: return SettingsValue(ParseDate(JsonString(p)));
    case StoredType::TimeSpan: return SettingsValue(TimeSpan(JsonInt(p)));
    case StoredType::Size: return SettingsValue(JsonSize(p));
    case StoredType::Composite: return SettingsValue(JsonComposite(p));
    }
    throw Broken{QStringLiteral("unknown type code %1").arg(code)};
}

QString Dump(const json& j) { return QString::fromStdString(j.dump()); }

// Rethrows the parser's FormatException as Broken, so that it passes through Decode's handler and
// the final message tells which value was damaged.
json Parse(const QString& text) {
    try {
        return ParseJson<json>(JsonText(text.toUtf8()));
    } catch (const FormatException& e) {
        throw Broken{e.Message()};
    }
}

} // namespace

// Has to agree with Encode and Decode: true for exactly the types whose column holds an integer. A
// new integer type must be added here by hand, as the default answers false.
bool KeptAsInteger(StoredType type) {
    switch (type) {
    case StoredType::Boolean:
    case StoredType::Int32:
    case StoredType::Int64:
    case StoredType::TimeSpan: return true;
    default: return false;
    }
}

// The type travels beside the column, so the JSON text of a list, size or composite holds the
// payload alone: a size of 2.5 by 4 is stored as "[2.5,4.0]". A double is stored as text here even
// when finite, unlike in the nested form, where DoubleJson keeps it a number.
StoredValue Encode(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return {StoredType::None, std::monostate{}};
    case SettingsValueType::Boolean: return {StoredType::Boolean, std::int64_t(value.toBool() ? 1 : 0)};
    case SettingsValueType::Int32: return {StoredType::Int32, std::int64_t(value.toInt32())};
    case SettingsValueType::Int64: return {StoredType::Int64, value.toInt64()};
    case SettingsValueType::Double: return {StoredType::Double, DoubleText(value.toDouble())};
    case SettingsValueType::String: return {StoredType::String, value.toString()};
    case SettingsValueType::StringList: return {StoredType::StringList, Dump(ListJson(value.toStringList()))};
    case SettingsValueType::DateTimeOffset: return {StoredType::DateTimeOffset, DateText(value.toDateTime())};
    case SettingsValueType::TimeSpan: return {StoredType::TimeSpan, value.toTimeSpan().count()};
    case SettingsValueType::Size: return {StoredType::Size, Dump(SizeJson(value.toSize()))};
    case SettingsValueType::Composite: return {StoredType::Composite, Dump(CompositeJson(value.toComposite()))};
    }
    throw InvalidOperationException(QStringLiteral("A settings value of unknown type cannot be stored."));
}

// Reverses Encode. `where` serves only the error message and has no effect on the result.
SettingsValue Decode(const StoredValue& stored, const QString& where) {
    try {
        // Both lambdas check that the column holds the kind that the type calls for. A mismatch,
        // such as text beside an Int32 code, is an error and is not converted.
        auto integer = [&]() {
            if (auto p = std::get_if<std::int64_t>(&stored.column)) return *p;
            throw Broken{QStringLiteral("an integer column was expected")};
        };
        auto text = [&]() {
            if (auto p = std::get_if<QString>(&stored.column)) return *p;
            throw Broken{QStringLiteral("a text column was expected")};
        };
        switch (stored.type) {
        // The column is not looked at for a none value.
        case StoredType::None: return {};
        case StoredType::Boolean: {
            std::int64_t v = integer();
            // Only the two numbers that Encode writes are accepted; a 2 is an error and does not
            // count as true.
            if (v != 0 && v != 1) throw Broken{QStringLiteral("a Boolean was expected")};
            return SettingsValue(v == 1);
        }
        case StoredType::Int32: {
            std::int64_t v = integer();
            if (v < INT32_MIN || v > INT32_MAX) throw Broken{QStringLiteral("a 32-bit integer was expected")};
            return SettingsValue(static_cast<std::int32_t>(v));
        }
        case StoredType::Int64: return SettingsValue(integer());
        case StoredType::Double: return SettingsValue(ParseDouble(text()));
        case StoredType::String: return SettingsValue(text());
        case StoredType::StringList: return SettingsValue(JsonList(Parse(text())));
        case StoredType::DateTimeOffset: return SettingsValue(ParseDate(text()));
        case StoredType::TimeSpan: return SettingsValue(TimeSpan(integer()));
        case StoredType::Size: return SettingsValue(JsonSize(Parse(text())));
        case StoredType::Composite: return SettingsValue(JsonComposite(Parse(text())));
        }
        // Reached when the stored code matches no known type.
        throw Broken{QStringLiteral("unknown type code %1").arg(std::int64_t(stored.type))};
    } catch (const Broken& b) {
        throw FormatException(QStringLiteral("The stored value %1 cannot be read: %2.").arg(where, b.what));
    }
}

} // namespace Quorvel::BrightmereApp::Platform::AppData
