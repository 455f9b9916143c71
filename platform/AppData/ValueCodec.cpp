#include "platform/AppData/internal/ValueCodec.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

namespace {

using nlohmann::json;

// Stored type codes (file format).
enum Code : std::int64_t {
    kNone = 0,
    kBoolean = 1,
    kInt32 = 2,
    kInt64 = 3,
    kDouble = 4,
    kString = 5,
    kStringList = 6,
    kDateTimeOffset = 7,
    kTimeSpan = 8,
    kSize = 9,
    kComposite = 10,
};

struct Broken {
    QString what;
};

// Doubles keep every bit: 17 significant digits, "inf"/"-inf"/"nan" for the rest.
QString DoubleText(double v) { return QString::number(v, 'g', 17); }
double ParseDouble(const QString& text) {
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok) throw Broken{QStringLiteral("'%1' is not a number").arg(text)};
    return v;
}

// An instant with its offset from UTC, to the millisecond.
QString DateText(const QDateTime& v) {
    if (!v.isValid()) return {};
    return v.toOffsetFromUtc(v.offsetFromUtc()).toString(Qt::ISODateWithMs);
}
QDateTime ParseDate(const QString& text) {
    if (text.isEmpty()) return {};
    QDateTime v = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!v.isValid()) throw Broken{QStringLiteral("'%1' is not a date").arg(text)};
    return v;
}

json DoubleJson(double v) {
    if (std::isfinite(v)) return v;
    return DoubleText(v).toStdString();
}
double JsonDouble(const json& j) {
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
    if (!j.is_number_integer()) throw Broken{QStringLiteral("an integer was expected")};
    return j.get<std::int64_t>();
}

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
    if (!j.is_array() || j.size() != 2) throw Broken{QStringLiteral("a size was expected")};
    return QSizeF(JsonDouble(j[0]), JsonDouble(j[1]));
}
// A composite keeps its order: a list of [key, type, payload].
json CompositeJson(const CompositeValue& c) {
    json a = json::array();
    for (const auto& [k, v] : c) {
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
        if (!out.insert(JsonString(e[0]), FromJson(json::array({e[1], e[2]}))))
            throw Broken{QStringLiteral("a composite repeats a key")};
    }
    return out;
}

// [type, payload]
json ToJson(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return json::array({kNone, nullptr});
    case SettingsValueType::Boolean: return json::array({kBoolean, value.toBool()});
    case SettingsValueType::Int32: return json::array({kInt32, value.toInt32()});
    case SettingsValueType::Int64: return json::array({kInt64, value.toInt64()});
    case SettingsValueType::Double: return json::array({kDouble, DoubleJson(value.toDouble())});
    case SettingsValueType::String: return json::array({kString, StringJson(value.toString())});
    case SettingsValueType::StringList: return json::array({kStringList, ListJson(value.toStringList())});
    case SettingsValueType::DateTimeOffset:
        return json::array({kDateTimeOffset, StringJson(DateText(value.toDateTime()))});
    case SettingsValueType::TimeSpan: return json::array({kTimeSpan, value.toTimeSpan().count()});
    case SettingsValueType::Size: return json::array({kSize, SizeJson(value.toSize())});
    case SettingsValueType::Composite: return json::array({kComposite, CompositeJson(value.toComposite())});
    }
    throw Broken{QStringLiteral("unknown value type")};
}

SettingsValue FromJson(const json& j) {
    const std::int64_t code = JsonInt(j[0]);
    const json& p = j[1];
    switch (code) {
    case kNone:
        if (!p.is_null()) throw Broken{QStringLiteral("a none value carries data")};
        return {};
    case kBoolean:
        if (!p.is_boolean()) throw Broken{QStringLiteral("a Boolean was expected")};
        return SettingsValue(p.get<bool>());
    case kInt32: {
        std::int64_t v = JsonInt(p);
        if (v < INT32_MIN || v > INT32_MAX) throw Broken{QStringLiteral("a 32-bit integer was expected")};
        return SettingsValue(static_cast<std::int32_t>(v));
    }
    case kInt64: return SettingsValue(JsonInt(p));
    case kDouble: return SettingsValue(JsonDouble(p));
    case kString: return SettingsValue(JsonString(p));
    case kStringList: return SettingsValue(JsonList(p));
    case kDateTimeOffset: return SettingsValue(ParseDate(JsonString(p)));
    case kTimeSpan: return SettingsValue(TimeSpan(JsonInt(p)));
    case kSize: return SettingsValue(JsonSize(p));
    case kComposite: return SettingsValue(JsonComposite(p));
    }
    throw Broken{QStringLiteral("unknown type code %1").arg(code)};
}

QString Dump(const json& j) { return QString::fromStdString(j.dump()); }

json Parse(const QString& text) {
    try {
        return json::parse(text.toStdString());
    } catch (const json::exception& e) {
        throw Broken{QString::fromUtf8(e.what())};
    }
}

} // namespace

StoredValue Encode(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return {kNone, std::monostate{}};
    case SettingsValueType::Boolean: return {kBoolean, std::int64_t(value.toBool() ? 1 : 0)};
    case SettingsValueType::Int32: return {kInt32, std::int64_t(value.toInt32())};
    case SettingsValueType::Int64: return {kInt64, value.toInt64()};
    case SettingsValueType::Double: return {kDouble, DoubleText(value.toDouble())};
    case SettingsValueType::String: return {kString, value.toString()};
    case SettingsValueType::StringList: return {kStringList, Dump(ListJson(value.toStringList()))};
    case SettingsValueType::DateTimeOffset: return {kDateTimeOffset, DateText(value.toDateTime())};
    case SettingsValueType::TimeSpan: return {kTimeSpan, value.toTimeSpan().count()};
    case SettingsValueType::Size: return {kSize, Dump(SizeJson(value.toSize()))};
    case SettingsValueType::Composite: return {kComposite, Dump(CompositeJson(value.toComposite()))};
    }
    throw InvalidOperationException(QStringLiteral("A settings value of unknown type cannot be stored."));
}

SettingsValue Decode(const StoredValue& stored, const QString& where) {
    try {
        auto integer = [&]() {
            if (auto p = std::get_if<std::int64_t>(&stored.column)) return *p;
            throw Broken{QStringLiteral("an integer column was expected")};
        };
        auto text = [&]() {
            if (auto p = std::get_if<QString>(&stored.column)) return *p;
            throw Broken{QStringLiteral("a text column was expected")};
        };
        switch (stored.type) {
        case kNone: return {};
        case kBoolean: {
            std::int64_t v = integer();
            if (v != 0 && v != 1) throw Broken{QStringLiteral("a Boolean was expected")};
            return SettingsValue(v == 1);
        }
        case kInt32: {
            std::int64_t v = integer();
            if (v < INT32_MIN || v > INT32_MAX) throw Broken{QStringLiteral("a 32-bit integer was expected")};
            return SettingsValue(static_cast<std::int32_t>(v));
        }
        case kInt64: return SettingsValue(integer());
        case kDouble: return SettingsValue(ParseDouble(text()));
        case kString: return SettingsValue(text());
        case kStringList: return SettingsValue(JsonList(Parse(text())));
        case kDateTimeOffset: return SettingsValue(ParseDate(text()));
        case kTimeSpan: return SettingsValue(TimeSpan(integer()));
        case kSize: return SettingsValue(JsonSize(Parse(text())));
        case kComposite: return SettingsValue(JsonComposite(Parse(text())));
        }
        throw Broken{QStringLiteral("unknown type code %1").arg(stored.type)};
    } catch (const Broken& b) {
        throw FormatException(QStringLiteral("The stored value %1 cannot be read: %2.").arg(where, b.what));
    }
}

} // namespace Quorvel::BrightmereApp::Platform::AppData
