/*
 * Turns the collected settings into one blocking Register call and a registration object built
 * from the reply.
 */
#include "platform/Tasks/BackgroundTaskBuilder.h"

#include "platform/Exception.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

BackgroundTaskRegistration BackgroundTaskBuilder::Register() const {
    // Comes first because the trigger is dereferenced twice below.
    if (!trigger_) throw InvalidOperationException(QStringLiteral("A registration needs a trigger."));
    // The host gets these five values by position, so their order is part of the protocol.
    const QDBusMessage reply = TaskHostConnection::Call(
        QStringLiteral("Register"), {Name, TaskEntryPoint, TaskHostProtocol::TriggerToMap(*trigger_),
                                     TaskHostProtocol::ConditionsToNames(conditions_), CancelOnConditionLoss});
    if (reply.arguments().isEmpty()) throw IOException(QStringLiteral("The task host sent no registration id."));
    // Only the id comes from the host; the rest repeats what was sent.
    return {reply.arguments().first().toString(), Name, TaskEntryPoint, *trigger_, conditions_, CancelOnConditionLoss};
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks
