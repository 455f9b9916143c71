/*
 * Defines a value that carries one of ten types or nothing, and the enumeration that names them.
 * Implicit constructors choose the alternative from the argument's type, and the to… getters or
 * as<T>() read it back under the same type. Composites hold further values, so settings can nest;
 * copies of a value share one constant map.
 */
#pragma once
#include <QDateTime>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <variant>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Platform {
// Declares the namespace's meta-object, which Q_ENUM_NS below needs.
Q_NAMESPACE

// A time span in ticks of 100 ns, as stored settings count them.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Declared ahead because the map alias and the class refer to each other.
class SettingsValue;
// A composite value: an ordered map of typed values.
using CompositeValue = OrderedMap<QString, SettingsValue>;

// The order must match the alternatives of the variant v_, since type() casts the index straight
// to this enumeration. A new type has to go in at the same position in both.
enum class SettingsValueType {
    None,
    Boolean,
    Int32,
    Int64,
    Double,
    String,
    StringList,
    DateTimeOffset,
    TimeSpan,
    Size,
    Composite,
};
Q_ENUM_NS(SettingsValueType)

QString ToString(SettingsValueType type);

// One typed value of the settings store. It keeps the type it was written with;
// reading it as another type throws InvalidCastException and never converts.
class SettingsValue {
public:
    // Holds std::monostate, so the type is None and isNone() is true.
    SettingsValue() = default;
    SettingsValue(bool v) : v_(v) {}
    SettingsValue(std::int32_t v) : v_(v) {}
    SettingsValue(std::int64_t v) : v_(v) {}
    SettingsValue(double v) : v_(v) {}
    SettingsValue(const QString& v) : v_(v) {}
    // Without this overload a string literal would go to the bool constructor, since pointer to
    // bool is a built-in conversion and is preferred over the one to QString.
    SettingsValue(const char* v) : v_(QString::fromUtf8(v)) {}
    SettingsValue(const QStringList& v) : v_(v) {}
    SettingsValue(const QDateTime& v) : v_(v) {}
    SettingsValue(TimeSpan v) : v_(v) {}
    SettingsValue(const QSizeF& v) : v_(v) {}
    // Copies the map once. Later copies of this value share it, which cannot cause surprises
    // because it is reachable only as const.
    SettingsValue(const CompositeValue& v) : v_(std::make_shared<CompositeValue>(v)) {}

    SettingsValueType type() const;
    bool isNone() const { return v_.index() == 0; }

    bool toBool() const;
    std::int32_t toInt32() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    QString toString() const;
    QStringList toStringList() const;
    QDateTime toDateTime() const;
    TimeSpan toTimeSpan() const;
    QSizeF toSize() const;
    // The reference points into the shared map and lasts only while some SettingsValue still holds
    // that map; take a copy to keep it longer.
    const CompositeValue& toComposite() const;

    // Has no general body: a T without a specialisation below compiles but fails to link.
    template <typename T>
    T as() const;

    bool operator==(const SettingsValue& other) const;
    bool operator!=(const SettingsValue& other) const { return !(*this == other); }

    // A readable text of the value, for diagnostics and reports.
    QString displayText() const;

private:
    // Being noreturn lets the getters end in this call without a return value.
    [[noreturn]] void badCast(SettingsValueType wanted) const;
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, QString, QStringList, QDateTime, TimeSpan,
                 QSizeF, std::shared_ptr<const CompositeValue>>
        v_;
};

template <>
inline bool SettingsValue::as<bool>() const {
    return toBool();
}
template <>
inline std::int32_t SettingsValue::as<std::int32_t>() const {
    return toInt32();
}
template <>
inline std::int64_t SettingsValue::as<std::int64_t>() const {
    return toInt64();
}
template <>
inline double SettingsValue::as<double>() const {
    return toDouble();
}
template <>
inline QString SettingsValue::as<QString>() const {
    return toString();
}
template <>
inline QStringList SettingsValue::as<QStringList>() const {
    return toStringList();
}
template <>
inline QDateTime SettingsValue::as<QDateTime>() const {
    return toDateTime();
}
template <>
inline TimeSpan SettingsValue::as<TimeSpan>() const {
    return toTimeSpan();
}
template <>
inline QSizeF SettingsValue::as<QSizeF>() const {
    return toSize();
}
// Returns a copy of the whole map, where toComposite() hands out a reference.
template <>
inline CompositeValue SettingsValue::as<CompositeValue>() const {
    return toComposite();
}

} // namespace Quorvel::BrightmereApp::Platform
