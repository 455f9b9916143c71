#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>
#include <optional>
#include <type_traits>

#include "core/Enums/PageKey.h"
#include "platform/BooleanText.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Extensions {

// Whether a failure is of one of the given types (or derives from one).
template <typename E, typename... More>
bool IsFailureOf(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {}
    if constexpr (sizeof...(More) > 0) return IsFailureOf<More...>(error);
    else return false;
}

using Platform::BooleanText;

// The failure text of adding a key that a dictionary already holds.
inline QString DuplicateKeyMessage(const QString& key) {
    return QStringLiteral("An item with the same key has already been added. Key: %1").arg(key);
}

// The text form used by the write rule; none for a value that is none.
inline std::optional<QString> TextForm(const QString& v) {
    if (v.isNull()) return std::nullopt;
    return v;
}
inline std::optional<QString> TextForm(const char* v) {
    if (!v) return std::nullopt;
    return QString::fromUtf8(v);
}
inline std::optional<QString> TextForm(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return BooleanText(v.toBool());
    return v.toString();
}
inline std::optional<QString> TextForm(bool v) { return BooleanText(v); }
template <typename T>
requires std::is_arithmetic_v<T> std::optional<QString> TextForm(T v) { return QString::number(v); }
inline std::optional<QString> TextForm(const QDateTime& v) {
    if (!v.isValid()) return std::nullopt;
    return v.toString(Qt::ISODateWithMs);
}
template <typename T>
std::optional<QString> TextForm(const std::optional<T>& v) {
    if (!v) return std::nullopt;
    return TextForm(*v);
}

// The write rule of reports and settings: a value that is none, or whose text
// (trimmed first when asked) is empty, removes the key; anything else is stored
// unchanged.
template <typename K, typename Stored, typename V>
void AddOrUpdate(Platform::OrderedMap<K, Stored>* dictionary, const K& key, const V& value, bool trim) {
    if (!dictionary) throw Platform::ArgumentNullException(QStringLiteral("dictionary"));
    if constexpr (std::is_arithmetic_v<V>) {
        // A number or a Boolean always has a text: always stored.
        dictionary->set(key, Stored(value));
    } else {
        auto text = TextForm(value);
        bool empty = !text || (trim ? text->trimmed().isEmpty() : text->isEmpty());
        if (empty) dictionary->remove(key);
        else if constexpr (std::is_constructible_v<Stored, const V&>) dictionary->set(key, Stored(value));
        else dictionary->set(key, Stored(*text));
    }
}

// The secondary-tile id of a page; None and unknown keys throw NotSupportedException.
QString ToSecondaryTileId(Enums::PageKey key);

// HTTP success: 200 <= code <= 299.
inline bool IsSuccess(int statusCode) { return statusCode >= 200 && statusCode <= 299; }

// time + seconds without leaving the representable range: past the top it
// gives the greatest time less a second, below the bottom one second after
// midnight of 1 January 1970 local time.
QDateTime SafeAddSeconds(const QDateTime& time, double seconds);

// The greatest and least times the program represents: the years 1 to 9999.
QDateTime MaxDateTime();
QDateTime MinDateTime();

} // namespace Quorvel::BrightmereApp::Core::Extensions
