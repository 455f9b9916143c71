#pragma once
#include <QUrl>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace Quorvel::BrightmereApp::Converters {
Q_NAMESPACE

// Shown or not, as bindings of the window name it.
enum class Visibility { Visible = 0, Collapsed = 1 };
Q_ENUM_NS(Visibility)

// The value converters of the window's bindings, as plain functions. An
// invalid QVariant is "unset": the value could not be converted.
// true → Visible, false → Collapsed, anything else unset.
QVariant BooleanToVisibility(const QVariant& value);
// Visible → true, Collapsed → false, anything else unchanged.
QVariant BooleanToVisibilityBack(const QVariant& value);
// A Boolean's negation, anything else unset (both ways).
QVariant BooleanValueInverter(const QVariant& value);
// true → Collapsed, false → Visible, anything else unset.
QVariant BooleanInverterToVisibility(const QVariant& value);
// A string: Collapsed when empty or blank; another value: Collapsed when null.
Visibility HasValueToVisibility(const QVariant& value);
// A string: false when empty or blank; another value: false when null.
bool HasValueToBoolean(const QVariant& value);
// A double d → margins (0, d, 0, 0); margins → their top; anything else unset.
QVariant DoubleTopThickness(const QVariant& value);
QVariant DoubleTopThicknessBack(const QVariant& value);
// The value unchanged, both ways (a typed option and any other value alike).
QVariant ObjectToComboBoxItem(const QVariant& value);
// The value unchanged, both ways.
QVariant ObjectToShellMenuItem(const QVariant& value);
// Null, a null object and an invalid value count as null.
bool IsNull(const QVariant& value);

// Converters in a row: convert runs them in order, each one's result the
// next one's value; convert back runs their back directions in reverse.
class ValueConverterGroup {
public:
    using Function = std::function<QVariant(const QVariant&)>;
    struct Converter {
        Function Convert;
        Function ConvertBack;
    };
    void Add(Converter converter) { converters_.push_back(std::move(converter)); }
    QVariant Convert(const QVariant& value) const;
    QVariant ConvertBack(const QVariant& value) const;

private:
    QList<Converter> converters_;
};

// The converters for QML: `visible: Converters.hasValue(model.text)`.
class QmlConverters : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Converters)
    QML_SINGLETON
public:
    explicit QmlConverters(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE bool hasValue(const QVariant& value) const { return HasValueToBoolean(value); }
    // Undefined for a value that is no Boolean.
    Q_INVOKABLE QVariant inverted(const QVariant& value) const { return BooleanValueInverter(value); }
    Q_INVOKABLE QVariant topMargins(const QVariant& value) const { return DoubleTopThickness(value); }
    // The lock screen's date (weekday, day and month) and time (no AM/PM)
    // of a date-time; an empty text for anything else.
    Q_INVOKABLE QString lockscreenLongDate(const QVariant& value) const;
    Q_INVOKABLE QString lockscreenShortTime(const QVariant& value) const;
    // The path of a file's address, as a tool tip shows it; other addresses as they are.
    Q_INVOKABLE QString localPath(const QUrl& url) const;
};

} // namespace Quorvel::BrightmereApp::Converters
