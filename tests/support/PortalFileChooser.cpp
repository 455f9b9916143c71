/*
 * Starts a Python service under the desktop portal's bus name and steers it through a test-only
 * D-Bus interface. Control builds each message and Call sends it, blocking for the reply. Answers
 * and recorded requests live in the service, not here.
 */
#include "tests/support/PortalFileChooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonDocument>
#include <stdexcept>

namespace Brightmere::Test {

namespace {
QDBusMessage Control(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                          QStringLiteral("/org/freedesktop/portal/desktop"),
                                          QStringLiteral("com.quorvel.Test.FileChooser"), method);
}

QDBusMessage Call(const QDBusMessage& call) {
    // A service silent for 10 seconds yields an error message too, so this throws rather than
    // hangs.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(("file chooser stand-in: " + reply.errorMessage()).toStdString());
    return reply;
}
} // namespace

PortalFileChooserStandIn::PortalFileChooserStandIn(PrivateBus& bus) {
    bus.StartService(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(BRIGHTMERE_TEST_SUPPORT_DIR "/portal_file_chooser_service.py")},
                     QStringLiteral("org.freedesktop.portal.Desktop"));
}

void PortalFileChooserStandIn::Answer(uint response, const QStringList& uris) {
    QDBusMessage call = Control(QStringLiteral("Answer"));
    call << response << uris;
    Call(call);
}

QJsonArray PortalFileChooserStandIn::Requests() const {
    const QDBusMessage reply = Call(Control(QStringLiteral("Requests")));
    // The record travels as JSON text; a reply with no argument or no JSON array gives an empty
    // array.
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).array();
}

} // namespace Brightmere::Test
