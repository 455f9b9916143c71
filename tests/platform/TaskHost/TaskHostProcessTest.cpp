#include <QDBusConnectionInterface>
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "tests/platform/TaskHost/TaskHostTestSupport.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp::Platform::Tasks;

namespace {
// brightmere-taskhost itself, as the session starts it.
class HostProcess {
public:
    HostProcess() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(QStringLiteral(TASKHOST_PROGRAM),
                       {QStringLiteral("--task-program"), QStringLiteral(FAKE_TASK_PROGRAM)});
    }
    ~HostProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Serving() { return process_.waitForStarted(5000) && PrivateBus::WaitForName(TaskHostProtocol::Service); }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};
class TaskHostProcessTest : public TempHomeTest {};
} // namespace

TEST_F(TaskHostProcessTest, AHostKilledAtAnyMomentComesBackWithItsRegistrationsAndLeavesNoTaskBehind) {
    PrivateBus bus;
    // A first run that ignores its cancellation and SIGTERM.
    SetFakeTaskMode(QStringLiteral("PreInstalledBackgroundTask"), QStringLiteral("hang"));
    auto first = std::make_unique<HostProcess>();
    ASSERT_TRUE(first->Serving());
    BackgroundTaskBuilder b;
    b.Name = QStringLiteral("SlideshowBackgroundTask");
    b.TaskEntryPoint = QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask");
    b.SetTrigger(TimeTrigger{60, false});
    const auto registered = b.Register();
    ASSERT_TRUE(
        WaitUntil([] { return !FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "start").empty(); }));
    const qint64 orphan = FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "start").front().pid;

    first->Process().kill(); // SIGKILL: no clean-up of its own
    ASSERT_TRUE(first->Process().waitForFinished(5000));
    ASSERT_TRUE(WaitUntil([] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(TaskHostProtocol::Service).value();
    }));
    EXPECT_TRUE(ProcessAlive(orphan)); // the kernel's SIGTERM was ignored

    SetFakeTaskMode(QStringLiteral("PreInstalledBackgroundTask"), QStringLiteral("wait"));
    HostProcess second;
    ASSERT_TRUE(second.Serving());
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(orphan); }));
    const auto all = BackgroundTaskRegistration::AllTasks();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].TaskId, registered.TaskId);
    EXPECT_EQ(all[0].Trigger, BackgroundTrigger(TimeTrigger{60, false}));

    // Stopped by the session: its run is cancelled with Terminating and it ends well.
    ASSERT_TRUE(
        WaitUntil([] { return FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "start").size() == 2; }));
    second.Process().terminate();
    ASSERT_TRUE(second.Process().waitForFinished(15000));
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    const auto cancels = FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "cancel");
    ASSERT_FALSE(cancels.empty());
    EXPECT_EQ(cancels.back().reason, "Terminating");
}
