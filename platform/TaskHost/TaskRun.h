#pragma once
#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <optional>

#include "platform/Tasks/BackgroundTypes.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// One task process: started with the run's command line in the session's
// environment, alive as long as the run's deferral. A cancellation writes
// the reason to its standard input, then after the grace period sends
// SIGTERM, then after another SIGKILL. The process also gets SIGTERM from
// the kernel when the host dies, so no run outlives its host unowned.
class TaskRun : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Succeeded, Failed, Cancelled };
    Q_ENUM(Outcome)

    TaskRun(QString key, Tasks::TaskRunArguments run, std::chrono::milliseconds grace, QObject* parent = nullptr);
    ~TaskRun() override;

    // False when the program cannot be started (the run counts as failed).
    bool Start(const QString& program, const QProcessEnvironment& environment);
    void Cancel(Tasks::BackgroundTaskCancellationReason reason);

    const QString& Key() const { return key_; } // the registration's id, or a built-in task's name
    const Tasks::TaskRunArguments& Arguments() const { return run_; }
    QDateTime Started() const { return started_; }
    qint64 ProcessId() const { return pid_; }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    std::optional<Tasks::BackgroundTaskCancellationReason> CancelReason() const { return cancelReason_; }

Q_SIGNALS:
    void Finished(TaskRun* run, Outcome outcome);

private:
    void OnFinished(int exitCode, QProcess::ExitStatus status);
    void Escalate();

    QString key_;
    Tasks::TaskRunArguments run_;
    std::chrono::milliseconds grace_;
    QProcess process_;
    QTimer escalation_;
    int escalationStep_ = 0;
    QDateTime started_;
    qint64 pid_ = 0;
    std::optional<Tasks::BackgroundTaskCancellationReason> cancelReason_;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
