#include "platform/TaskHost/TaskRun.h"

#include <QLoggingCategory>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/EnumName.h"

Q_LOGGING_CATEGORY(lcTaskHostRun, "brightmere.platform.taskhost.run")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

using Tasks::BackgroundTaskCancellationReason;

TaskRun::TaskRun(QString key, Tasks::TaskRunArguments run, std::chrono::milliseconds grace, QObject* parent)
    : QObject(parent), key_(std::move(key)), run_(std::move(run)), grace_(grace) {
    escalation_.setSingleShot(true);
    connect(&escalation_, &QTimer::timeout, this, &TaskRun::Escalate);
    connect(&process_, &QProcess::finished, this, &TaskRun::OnFinished);
}

TaskRun::~TaskRun() {
    // Its owner is going away: nobody is told of this end.
    disconnect(&process_, nullptr, this, nullptr);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(1000);
    }
}

bool TaskRun::Start(const QString& program, const QProcessEnvironment& environment) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setProcessEnvironment(environment);
    const pid_t host = ::getpid();
    process_.setChildProcessModifier([host] {
        // Ended by the kernel when the host goes, whatever kills it; a host
        // gone before this line is seen here.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != host) ::_exit(70);
    });
    started_ = Clock::Now();
    process_.start(program, run_.ToArguments());
    if (!process_.waitForStarted(10000)) {
        qCWarning(lcTaskHostRun) << "cannot start" << program << "for" << run_.RegistrationName << ":"
                                 << process_.errorString();
        return false;
    }
    pid_ = process_.processId();
    qCInfo(lcTaskHostRun) << "started" << run_.RegistrationName << "pid" << process_.processId();
    return true;
}

void TaskRun::Cancel(BackgroundTaskCancellationReason reason) {
    if (cancelReason_ || process_.state() == QProcess::NotRunning) return;
    cancelReason_ = reason;
    qCInfo(lcTaskHostRun) << "cancelling" << run_.RegistrationName << Tasks::EnumName(reason);
    process_.write(Tasks::CancellationLine::Encode(reason));
    escalationStep_ = 0;
    escalation_.start(grace_);
}

void TaskRun::Escalate() {
    if (process_.state() == QProcess::NotRunning) return;
    if (escalationStep_++ == 0) {
        process_.terminate();
        escalation_.start(grace_);
    } else {
        qCWarning(lcTaskHostRun) << run_.RegistrationName << "did not end; killed";
        process_.kill();
    }
}

void TaskRun::OnFinished(int exitCode, QProcess::ExitStatus status) {
    escalation_.stop();
    Outcome outcome = Outcome::Failed;
    if (cancelReason_) outcome = Outcome::Cancelled;
    else if (status == QProcess::NormalExit && exitCode == 0) outcome = Outcome::Succeeded;
    if (outcome == Outcome::Failed)
        qCWarning(lcTaskHostRun) << run_.RegistrationName << "failed:"
                                 << (status == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                   : QStringLiteral("exit %1").arg(exitCode));
    else qCInfo(lcTaskHostRun) << run_.RegistrationName << "ended" << Platform::EnumName(outcome);
    Q_EMIT Finished(this, outcome);
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
