#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Controls {

// Small helpers the rows and bars share.
class ControlHelpers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isXamlRootPresent READ isXamlRootPresent CONSTANT)
public:
    explicit ControlHelpers(QObject* parent = nullptr) : QObject(parent) {}

    // Whether focus can be asked of an element's own root; asked once.
    static bool IsXamlRootPresent();
    bool isXamlRootPresent() const { return IsXamlRootPresent(); }

    // A bar's state that opens its menu downward opens it upward instead:
    // a name ending in "OpenDown" ends in "OpenUp"; every other name stays.
    Q_INVOKABLE static QString openUpStateName(const QString& stateName);
};

} // namespace Quorvel::BrightmereApp::Controls
