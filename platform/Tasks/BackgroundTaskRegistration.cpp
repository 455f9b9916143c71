/*
 * Reads, removes and converts the program's registrations kept by the task host. AllTasks unpacks
 * the host's array of maps and passes each to FromMap, which rebuilds the typed trigger and
 * conditions through TaskHostProtocol. ToMap writes the same keys, so the two must change
 * together.
 */
#include "platform/Tasks/BackgroundTaskRegistration.h"

#include <QDBusArgument>

#include "platform/Exception.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

namespace {
// A map inside a variant comes off the bus still marshalled.
QVariantMap AsMap(const QVariant& v) {
    // Handles both sources: a map off the bus is demarshalled here, while one made by ToMap is
    // already a plain map.
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}
} // namespace

// Passes the unique id, not the name, which several registrations may share.
void BackgroundTaskRegistration::Unregister(bool cancelTask) const { UnregisterTasks(TaskId, cancelTask); }

int UnregisterTasks(const QString& nameOrId, bool cancelTask) {
    const QDBusMessage reply = TaskHostConnection::Call(QStringLiteral("Unregister"), {nameOrId, cancelTask});
    // A reply without a count is reported as 0 removed.
    return reply.arguments().isEmpty() ? 0 : reply.arguments().first().toInt();
}

std::vector<BackgroundTaskRegistration> BackgroundTaskRegistration::AllTasks() {
    const QDBusMessage reply = TaskHostConnection::Call(QStringLiteral("AllTasks"));
    if (reply.arguments().isEmpty()) throw IOException(QStringLiteral("The task host sent no registrations."));
    const QVariant list = reply.arguments().first();
    QList<QVariantMap> maps;
    // An array of maps also arrives marshalled; a value of another kind leaves the list empty.
    if (list.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = list.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QVariantMap m;
            // Reading an element moves the argument on, which is what ends the loop.
            arg >> m;
            maps.push_back(m);
        }
        arg.endArray();
    }
    std::vector<BackgroundTaskRegistration> out;
    // One malformed registration throws here and the whole list is lost to the caller.
    for (const QVariantMap& m : maps) out.push_back(FromMap(m));
    return out;
}

QVariantMap BackgroundTaskRegistration::ToMap() const {
    return {{QStringLiteral("TaskId"), TaskId},
            {QStringLiteral("Name"), Name},
            {QStringLiteral("TaskEntryPoint"), TaskEntryPoint},
            {QStringLiteral("Trigger"), TaskHostProtocol::TriggerToMap(Trigger)},
            {QStringLiteral("Conditions"), TaskHostProtocol::ConditionsToNames(Conditions)},
            {QStringLiteral("CancelOnConditionLoss"), CancelOnConditionLoss}};
}

BackgroundTaskRegistration BackgroundTaskRegistration::FromMap(const QVariantMap& map) {
    BackgroundTaskRegistration r;
    r.TaskId = map.value(QStringLiteral("TaskId")).toString();
    r.Name = map.value(QStringLiteral("Name")).toString();
    r.TaskEntryPoint = map.value(QStringLiteral("TaskEntryPoint")).toString();
    // A missing trigger gives an empty map, which TriggerFromMap refuses with ArgumentException.
    r.Trigger = TaskHostProtocol::TriggerFromMap(AsMap(map.value(QStringLiteral("Trigger"))));
    r.Conditions = TaskHostProtocol::ConditionsFromNames(map.value(QStringLiteral("Conditions")).toStringList());
    r.CancelOnConditionLoss = map.value(QStringLiteral("CancelOnConditionLoss")).toBool();
    // Id and name are required; a missing entry point stays empty and a missing
    // CancelOnConditionLoss reads as false.
    if (r.TaskId.isEmpty() || r.Name.isEmpty())
        throw ArgumentException(QStringLiteral("A registration without id or name."), QStringLiteral("map"));
    return r;
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks
