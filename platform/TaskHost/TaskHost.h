#pragma once
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "platform/TaskHost/ConnectivityMonitor.h"
#include "platform/TaskHost/NotificationRouter.h"
#include "platform/TaskHost/RegistrationStore.h"
#include "platform/TaskHost/RunLedger.h"
#include "platform/TaskHost/SessionMonitor.h"
#include "platform/TaskHost/TaskHostOptions.h"
#include "platform/TaskHost/TaskRun.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// brightmere-taskhost: the session's keeper of the program's background
// tasks and notifications, served on the session bus (TaskHostProtocol).
// It fires time and system triggers, holds a firing until its conditions
// hold, starts one task process per firing (at most one per registration),
// cancels runs with their reason, routes notification actions and passes
// the settings' data-changed signal on to every process of the program.
// Between events it sleeps on one timer set to the next due time.
class TaskHost : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvel.Brightmere.TaskHost")
public:
    TaskHost(TaskHostOptions options, QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);
    ~TaskHost() override;

    // Serves the bus name and fires what start-up fires; false when the name
    // is taken (another host runs) or the bus is missing.
    bool Start();
    // Cancels every run (Terminating) and emits Stopped once all have ended.
    void Stop();
    // Looks at the clock again: fires what is due, ends runs over their limit
    // and sets the timer for the next due time.
    void Reschedule();
    int RunningCount() const { return int(runs_.size()); }

public Q_SLOTS:
    Q_SCRIPTABLE QString Register(const QString& name, const QString& entryPoint, const QVariantMap& trigger,
                                  const QStringList& conditions, bool cancelOnConditionLoss);
    Q_SCRIPTABLE uint Unregister(const QString& nameOrId, bool cancelTask);
    Q_SCRIPTABLE QList<QVariantMap> AllTasks();
    Q_SCRIPTABLE uint RequestAccess();
    Q_SCRIPTABLE void RemoveAccess();
    Q_SCRIPTABLE void SetBackgroundWorkAllowed(bool allowed);
    Q_SCRIPTABLE uint ShowNotification(const QVariantMap& notification);
    Q_SCRIPTABLE QString Status();

Q_SIGNALS:
    void Stopped();
    void RunFinished(const QString& registrationName, int outcome);

private Q_SLOTS:
    void OnDataChanged(const QString& origin, const QString& id);

private:
    void FireSystemTrigger(Tasks::SystemTriggerType type);
    void Fire(HostRegistration& registration, const Tasks::TriggerDetails& details);
    bool ConditionsHold(const HostRegistration& registration) const;
    bool ConditionHolds(Tasks::SystemConditionType type) const;
    void ReleaseLatched();
    void CancelOnConditionLoss();
    bool StartRun(const QString& key, Tasks::TaskRunArguments run);
    void OnRunFinished(TaskRun* run, TaskRun::Outcome outcome);
    void StartBuiltIns();
    // A notification's foreground action: ActivateAction on the window's
    // name, which the bus activates; the program itself where it cannot.
    void ActivateWindow(const QString& argument);
    void StartWindowProgram(const QString& argument);
    void ArmTimer();
    QDateTime RunDeadline(const TaskRun& run) const;
    QProcessEnvironment SessionEnvironment() const;
    void Persist();
    TaskRun* RunOf(const QString& key) const;
    void Refuse(const char* errorName, const QString& message);

    TaskHostOptions options_;
    QDBusConnection session_;
    QDBusConnection system_;
    RegistrationStore store_;
    RunLedger ledger_;
    SessionMonitor sessionMonitor_;
    ConnectivityMonitor connectivity_;
    NotificationRouter notifications_;
    std::vector<std::unique_ptr<TaskRun>> runs_;
    QTimer dueTimer_;
    std::deque<std::pair<QString, Tasks::TaskRunArguments>> waiting_; // chosen actions behind a run
    std::map<QString, QString> lastOutcome_;                          // registration name -> how its last run ended
    std::optional<QDateTime> lookedAt_;                               // when Reschedule last fired what was due
    bool stopping_ = false;
    bool started_ = false;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
