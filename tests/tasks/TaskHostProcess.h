#pragma once
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/Tasks/TaskHostProtocol.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

// brightmere-taskhost as the session starts it, on the test's private bus,
// starting `taskProgram` for its runs; they inherit `environment`.
class TaskHostProcess {
public:
    explicit TaskHostProcess(const QString& taskProgram,
                             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(QStringLiteral(TASKHOST_PROGRAM), {QStringLiteral("--task-program"), taskProgram});
    }
    ~TaskHostProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Serving() {
        return process_.waitForStarted(5000) &&
               PrivateBus::WaitForName(
                   QLatin1String(Quorvel::BrightmereApp::Platform::Tasks::TaskHostProtocol::Service));
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

// A private bus with the real task host on it, whose runs do nothing; the
// host goes before its bus.
struct IdleHostOnPrivateBus {
    PrivateBus bus;
    TaskHostProcess host{QStringLiteral("/bin/true")};
};

} // namespace Brightmere::Test
