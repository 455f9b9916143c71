#pragma once
#include <QMetaEnum>
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>

namespace Quorvel::BrightmereApp::Platform {

// The member name of a value of an enumeration declared with Q_ENUM_NS; none
// for a value that names no member.
template <typename E>
std::optional<QString> EnumKey(E value) {
    const auto number = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<int>(number)) return std::nullopt;
    const char* key = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(number));
    if (!key) return std::nullopt;
    return QString::fromLatin1(key);
}

// The member name as the reports send it; the decimal number for a value
// that names no member.
template <typename E>
QString EnumName(E value) {
    if (auto key = EnumKey(value)) return *key;
    return QString::number(static_cast<std::underlying_type_t<E>>(value));
}

} // namespace Quorvel::BrightmereApp::Platform
