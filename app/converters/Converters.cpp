/*
 * Converts binding values between types by checking the exact type a QVariant holds, never by
 * coercing it. A value of the wrong type mostly yields an invalid QVariant, which later steps
 * recognise and pass on as unset. The small functions build on one another, a converter group
 * folds a value through its list, and the QML object forwards to date converters that live across
 * calls.
 */
#include "app/converters/Converters.h"

#include <QMarginsF>

#include "app/converters/LockscreenDateConverters.h"

namespace Quorvel::BrightmereApp::Converters {

namespace {
// Compares the stored type, so an int 1 or the string "true" is not a Boolean here.
bool IsBoolean(const QVariant& value) { return value.metaType() == QMetaType::fromType<bool>(); }
bool IsString(const QVariant& value) { return value.metaType() == QMetaType::fromType<QString>(); }
bool IsVisibility(const QVariant& value) { return value.metaType() == QMetaType::fromType<Visibility>(); }
} // namespace

// The type flag lets a null pointer to any QObject subclass count as null. An empty string does
// not, so callers must test strings themselves.
bool IsNull(const QVariant& value) {
    if (!value.isValid()) return true;
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>()) return true;
    if (value.metaType().flags() & QMetaType::PointerToQObject) return value.value<QObject*>() == nullptr;
    return false;
}

QVariant BooleanToVisibility(const QVariant& value) {
    if (!IsBoolean(value)) return {};
    return QVariant::fromValue(value.toBool() ? Visibility::Visible : Visibility::Collapsed);
}

QVariant BooleanToVisibilityBack(const QVariant& value) {
    if (!IsVisibility(value)) return value;
    return value.value<Visibility>() == Visibility::Visible;
}

QVariant BooleanValueInverter(const QVariant& value) {
    if (!IsBoolean(value)) return {};
    return !value.toBool();
}

// true becomes false, then Collapsed. A non-Boolean becomes invalid in the first step, which the
// second also rejects, so it stays unset.
QVariant BooleanInverterToVisibility(const QVariant& value) {
    return BooleanToVisibility(BooleanValueInverter(value));
}

Visibility HasValueToVisibility(const QVariant& value) {
    return HasValueToBoolean(value) ? Visibility::Visible : Visibility::Collapsed;
}

// Only blank strings and nulls lack a value: "  " gives false, while the number 0 and a Boolean
// false give true.
bool HasValueToBoolean(const QVariant& value) {
    if (IsString(value)) return !value.toString().trimmed().isEmpty();
    return !IsNull(value);
}

// An int is refused too: 8.0 gives margins (0, 8, 0, 0), but an int 8 gives unset.
QVariant DoubleTopThickness(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<double>()) return {};
    return QVariant::fromValue(QMarginsF(0, value.toDouble(), 0, 0));
}

QVariant DoubleTopThicknessBack(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QMarginsF>()) return {};
    return value.value<QMarginsF>().top();
}

QVariant ObjectToComboBoxItem(const QVariant& value) { return value; }
QVariant ObjectToShellMenuItem(const QVariant& value) { return value; }

// An empty group returns the value unchanged.
QVariant ValueConverterGroup::Convert(const QVariant& value) const {
    QVariant result = value;
    for (const Converter& converter : converters_) result = converter.Convert(result);
    return result;
}

QVariant ValueConverterGroup::ConvertBack(const QVariant& value) const {
    QVariant result = value;
    // Last added is undone first: after A then B, going back runs B then A.
    for (auto it = converters_.rbegin(); it != converters_.rend(); ++it) result = it->ConvertBack(result);
    return result;
}

QString QmlConverters::lockscreenLongDate(const QVariant& value) const {
    static DateToLockscreenLongDateConverter converter; // keeps its pattern, GUI thread only
    return converter.Convert(value).toString();
}

QString QmlConverters::lockscreenShortTime(const QVariant& value) const {
    static DateToLockscreenShortTimeConverter converter;
    return converter.Convert(value).toString();
}

QString QmlConverters::localPath(const QUrl& url) const { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }

} // namespace Quorvel::BrightmereApp::Converters
