#pragma once
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Services {

// The string table for QML: Strings.get("Key") is the text of a resource
// key of the map "Resources" (empty for a missing key).
class Strings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Strings(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString get(const QString& key) const;
    // The key's text as a format, filled with the arguments ({0}, {1} …).
    Q_INVOKABLE QString format(const QString& key, const QVariantList& args) const;
};

} // namespace Quorvel::BrightmereApp::Services
