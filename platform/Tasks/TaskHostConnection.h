#pragma once
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

namespace Quorvel::BrightmereApp::Platform::Tasks {

// A blocking call to brightmere-taskhost on the session bus (the bus starts
// the host when it is not running). Throws ArgumentException for a request
// the host refused as malformed, UnauthorizedAccessException for one refused
// by the user's choice and IOException when the host cannot be reached.
class TaskHostConnection {
public:
    static QDBusMessage Call(const QString& method, const QVariantList& arguments = {});
    static QDBusMessage MethodCall(const QString& method, const QVariantList& arguments = {});
    // Turns an error reply into the exception above; passes other replies.
    static const QDBusMessage& Check(const QDBusMessage& reply);
    static constexpr int CallTimeoutMs = 25000; // the host may be starting
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks
