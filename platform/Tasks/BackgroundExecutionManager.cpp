/*
 * Asks the task host over the session bus whether the program may work in the background, and
 * drops the program's registrations. The status can be had by a coroutine or by a blocking call;
 * both send the same request and refuse a reply without a usable status. Errors come out as the
 * exceptions of TaskHostConnection.
 */
#include "platform/Tasks/BackgroundExecutionManager.h"

#include <QCoroDBus>
#include <QDBusConnection>
#include <QDBusPendingCall>

#include "platform/Exception.h"
#include "platform/Tasks/TaskHostConnection.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

// Being a coroutine, it hands its exceptions to whoever awaits the returned task.
QCoro::Task<BackgroundAccessStatus> BackgroundExecutionManager::RequestAccessAsync() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) throw IOException(QStringLiteral("There is no session bus to reach the task host on."));
    QDBusPendingCall call = bus.asyncCall(TaskHostConnection::MethodCall(QStringLiteral("RequestAccess")),
                                          TaskHostConnection::CallTimeoutMs);
    const QDBusMessage reply = co_await call;
    // Must come before the arguments are read: an error reply can carry its text as first
    // argument, and text converts to 0, Unspecified.
    TaskHostConnection::Check(reply);
    if (reply.arguments().isEmpty()) throw IOException(QStringLiteral("The task host sent no access status."));
    const auto status = static_cast<BackgroundAccessStatus>(reply.arguments().first().toUInt());
    // The cast accepts any number: 7 becomes DeniedByUser, while 8 has no member and throws.
    if (EnumName(status).isEmpty()) throw IOException(QStringLiteral("The task host sent an unknown access status."));
    co_return status;
}

// Blocks the calling thread for up to CallTimeoutMs; Call has already checked the reply.
BackgroundAccessStatus BackgroundExecutionManager::GetAccessStatus() {
    const QDBusMessage reply = TaskHostConnection::Call(QStringLiteral("RequestAccess"));
    if (reply.arguments().isEmpty()) throw IOException(QStringLiteral("The task host sent no access status."));
    const auto status = static_cast<BackgroundAccessStatus>(reply.arguments().first().toUInt());
    if (EnumName(status).isEmpty()) throw IOException(QStringLiteral("The task host sent an unknown access status."));
    return status;
}

void BackgroundExecutionManager::RemoveAccess() { TaskHostConnection::Call(QStringLiteral("RemoveAccess")); }

} // namespace Quorvel::BrightmereApp::Platform::Tasks
