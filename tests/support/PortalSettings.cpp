#include "tests/support/PortalSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace Brightmere::Test {

namespace {
// JSON cannot tell a quint32 from an int, so each value travels with its D-Bus type letter:
// quint32 1 gives "u" beside 1.
QString TypeOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UInt: return QStringLiteral("u");
    case QMetaType::Bool: return QStringLiteral("b");
    case QMetaType::Int: return QStringLiteral("i");
    default: return QStringLiteral("s");
    }
}
} // namespace

PortalSettings::PortalSettings(PrivateBus& bus, const std::vector<Value>& values) {
    QJsonArray list;
    for (const Value& v : values)
        list.append(QJsonArray{v.nameSpace, v.key, TypeOf(v.value), QJsonValue::fromVariant(v.value)});
    bus.StartService(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(BRIGHTMERE_TEST_SUPPORT_DIR "/portal_settings_service.py"),
                      QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))},
                     QStringLiteral("org.freedesktop.portal.Desktop"));
}

void PortalSettings::Change(const QString& nameSpace, const QString& key, const QVariant& value) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("com.quorvel.Test.PortalSettings"), QStringLiteral("Change"));
    // The wrapper makes the third argument a D-Bus variant (v); a bare quint32 would go out as u
    // and change the call's signature.
    call << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(("portal settings change failed: " + reply.errorMessage()).toStdString());
}

} // namespace Brightmere::Test
