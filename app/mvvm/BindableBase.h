#pragma once
#include <QObject>
#include <QString>
#include <cmath>
#include <type_traits>

#include "platform/Event.h"

namespace Quorvel::BrightmereApp {

// The change-notifying base of every view model and model of the window.
// A property is a private field, a getter and a Q_PROPERTY with a NOTIFY
// signal named after it ("fooChanged" for "foo"); the setter calls
// SetProperty, which stores only a different value and then notifies: the Qt
// signal for QML, and PropertyChanged for C++ listeners (whose failures reach
// the setter's caller).
class BindableBase : public QObject {
    Q_OBJECT
public:
    explicit BindableBase(QObject* parent = nullptr) : QObject(parent) {}

    // Raised with the property's name, synchronously on the setter's thread.
    Platform::Event<const QString&> PropertyChanged;

    // Value equality as the setters compare: NaN equals NaN, strings by
    // content, pointers by identity, other types by their own ==.
    template <typename T>
    static bool AreEqual(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) && std::isnan(b)) return true;
        }
        return a == b;
    }

protected:
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, const char* propertyName) {
        if (AreEqual<T>(field, value)) return false;
        field = std::forward<U>(value);
        OnPropertyChanged(propertyName);
        return true;
    }

    // Notifies a property whose value is computed from others, too.
    void OnPropertyChanged(const char* propertyName);
};

} // namespace Quorvel::BrightmereApp
