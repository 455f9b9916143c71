#pragma once
#include <QString>
#include <QVariantMap>
#include <vector>

#include "platform/Tasks/BackgroundTypes.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

// One of the program's registrations as the task host keeps it.
struct BackgroundTaskRegistration {
    QString TaskId; // given by the host, unique
    QString Name;
    QString TaskEntryPoint;
    BackgroundTrigger Trigger;
    std::vector<SystemCondition> Conditions;
    bool CancelOnConditionLoss = false;

    // Removes it; with cancelTask a running instance is cancelled (Abort).
    void Unregister(bool cancelTask) const;
    // Every registration of the program, in the order they were made.
    static std::vector<BackgroundTaskRegistration> AllTasks();

    QVariantMap ToMap() const;
    static BackgroundTaskRegistration FromMap(const QVariantMap& map); // throws ArgumentException
};

// Removes the registrations named (or with the id) `nameOrId`; returns how many.
int UnregisterTasks(const QString& nameOrId, bool cancelTask);

} // namespace Quorvel::BrightmereApp::Platform::Tasks
