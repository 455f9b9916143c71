/*
 * Builds, sends and checks the method calls to the task host. Call does all three and blocks; an
 * asynchronous caller takes MethodCall, sends the message itself and then passes the reply to
 * Check.
 */
#include "platform/Tasks/TaskHostConnection.h"

#include <QDBusConnection>

#include "platform/Exception.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

QDBusMessage TaskHostConnection::MethodCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(TaskHostProtocol::Service), QLatin1String(TaskHostProtocol::Path),
                                       QLatin1String(TaskHostProtocol::Interface), method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage TaskHostConnection::Call(const QString& method, const QVariantList& arguments) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) throw IOException(QStringLiteral("There is no session bus to reach the task host on."));
    // Check returns a reference to the temporary reply, which is copied into the return value
    // before the temporary goes.
    return Check(bus.call(MethodCall(method, arguments), QDBus::Block, CallTimeoutMs));
}

const QDBusMessage& TaskHostConnection::Check(const QDBusMessage& reply) {
    // A timeout or an absent host also arrives as an error reply, so this one test covers
    // transport failures too.
    if (reply.type() != QDBusMessage::ErrorMessage) return reply;
    const QString name = reply.errorName();
    if (name == QLatin1String(TaskHostProtocol::InvalidArgumentError)) throw ArgumentException(reply.errorMessage());
    if (name == QLatin1String(TaskHostProtocol::AccessDeniedError))
        throw UnauthorizedAccessException(reply.errorMessage());
    // Every other error name ends here, FailedError and the bus's own errors included.
    throw IOException(QStringLiteral("The task host failed: %1 (%2)").arg(reply.errorMessage(), name));
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks
