#pragma once
// What the running task host says of its runs, and the runs' records.
#include <QDBusMessage>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "data/Settings/ITasksSettingsContainer.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

inline QString EndReason(const Quorvel::BrightmereApp::Data::Containers::ITasksSettingsContainer::Record& record) {
    if (!record) return {};
    const auto it = record->find(QStringLiteral("LastRunEndReason"));
    return it == record->end() ? QString() : it->second.toString();
}

// The record of a run that has ended since `since`.
inline bool EndedSince(const Quorvel::BrightmereApp::Data::Containers::ITasksSettingsContainer::Record& record,
                       const QDateTime& since) {
    if (!record) return false;
    const QString reason = EndReason(record);
    if (reason.isEmpty() || reason == QLatin1String("Running")) return false;
    const auto last = record->find(QStringLiteral("LastRun"));
    return last != record->end() && last->second.toDateTime() >= since;
}

inline QJsonObject HostStatus() {
    const QDBusMessage reply =
        Quorvel::BrightmereApp::Platform::Tasks::TaskHostConnection::Call(QStringLiteral("Status"));
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).object();
}

// Waits until the host has no run going; false when it never stopped.
inline bool HostIdle(int timeoutMs) {
    return WaitUntil([] { return HostStatus().value(QStringLiteral("Runs")).toArray().isEmpty(); }, timeoutMs);
}

} // namespace Brightmere::Test
