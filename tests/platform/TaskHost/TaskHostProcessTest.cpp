/*
 * Runs the real task host program against a private bus and a fake task program, and checks what
 * can only be seen between processes: who owns the bus name, which files change, which tasks
 * survive a kill and how much processor time is used. A test sets up the fake task's mode or the
 * store file first, starts the host, waits until it serves, and then talks to it over the session
 * bus. Results are read from the host's replies, the ledger and store files, and the events that
 * the fake task records. Steps in other processes are polled with WaitUntil, since they finish at
 * no fixed time.
 */
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TaskHost/RunLedger.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "tests/platform/TaskHost/TaskHostTestSupport.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
using Quorvel::BrightmereApp::Platform::TaskHost::RegistrationStore;
using Quorvel::BrightmereApp::Platform::TaskHost::RunLedger;

namespace {
// brightmere-taskhost itself, as the session starts it; what it logs is
// kept for the test when asked, else shown.
class HostProcess {
public:
    // A log that is not kept goes straight to the test's own error output. A kept one stays in the
    // QProcess until readAllStandardError() takes it, which is how the test with two hosts counts
    // its lines.
    explicit HostProcess(bool keepLog = false) {
        if (!keepLog) process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        // start() does not wait for the program, so a test has to see Serving() succeed before its
        // first call to the host.
        process_.start(QStringLiteral(TASKHOST_PROGRAM),
                       {QStringLiteral("--task-program"), QStringLiteral(FAKE_TASK_PROGRAM)});
    }
    // SIGKILL gives the host no chance to clean up or to stop its task. The tests declare the host
    // after the PrivateBus, so it is destroyed first, while that object still exists.
    ~HostProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // A started process may not have taken its bus name yet, and a call made in between would find
    // no service. Hence both waits, in this order.
    bool Serving() { return process_.waitForStarted(5000) && PrivateBus::WaitForName(TaskHostProtocol::Service); }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};
class TaskHostProcessTest : public TempHomeTest {};

// A file that is missing or unreadable reads as empty, so a polling condition can call this before
// the host has written anything.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bypasses the client classes, so that arguments they might not send can reach the host, and hands
// back an error reply as a message whose name and text can be checked. The wait is bounded at 60
// seconds.
QDBusMessage RawCall(const QString& method, const QVariantList& args) {
    return QDBusConnection::sessionBus().call(TaskHostConnection::MethodCall(method, args), QDBus::Block, 60000);
}

// The processor time a process has used so far, user and system.
double CpuSeconds(qint64 pid) {
    // The name may itself contain spaces and parentheses, so the split starts after the last
    // closing one, skipping that and the space behind it. Index 0 is then field 3, which puts
    // field 14 at index 11 and field 15 at index 12.
    const QByteArray text = Contents(QStringLiteral("/proc/%1/stat").arg(pid));
    // Fields after the name in parentheses start at field 3; utime and stime are 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // This also covers a process that is gone: an empty text splits into a single empty field, and
    // -1 tells the caller that there is no measurement.
    if (fields.size() < 13) return -1;
    // The kernel counts in clock ticks. At 100 ticks a second, 150 user and 50 system ticks make
    // 2.0 seconds.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}
} // namespace

TEST_F(TaskHostProcessTest, ASecondHostLeavesTheFirstOnesTaskLedgerAndRegistrationsAlone) {
    PrivateBus bus;
    const QString firstRun = QStringLiteral("PreInstalledBackgroundTask");
    // Set before the host starts, because the host launches its first run by itself. The held run
    // stays alive while the second host comes and goes.
    SetFakeTaskMode(firstRun, QStringLiteral("hold"));
    HostProcess first;
    ASSERT_TRUE(first.Serving());
    BackgroundTaskBuilder b;
    b.Name = QStringLiteral("SlideshowBackgroundTask");
    b.TaskEntryPoint = QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask");
    b.SetTrigger(TimeTrigger{60, false});
    b.Register();
    ASSERT_TRUE(WaitUntil([&] { return !FakeTaskEvents(firstRun, "start").empty(); }));
    const qint64 task = FakeTaskEvents(firstRun, "start").front().pid;
    // The start event comes from the task and the ledger entry from the host, so one does not
    // prove the other. A snapshot taken before the pid was written would differ later through the
    // first host's own work.
    ASSERT_TRUE(WaitUntil([&] { return Contents(RunLedger::DefaultPath()).contains(QByteArray::number(task)); }));
    const QByteArray ledger = Contents(RunLedger::DefaultPath());
    const QByteArray store = Contents(RegistrationStore::DefaultPath());
    // Two empty readings would compare equal below and prove nothing.
    ASSERT_FALSE(store.isEmpty());

    // As when `scripts/run` is started while the session's host runs.
    HostProcess second(true);
    // The second host has to give up by itself; nothing here stops it. Its exit code must be
    // non-zero so that whoever started it can tell.
    ASSERT_TRUE(second.Process().waitForFinished(15000));
    EXPECT_NE(second.Process().exitCode(), 0);
    const QStringList said =
        QString::fromUtf8(second.Process().readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line is the whole report, and it must name both the service that is taken and the
    // process id of the host holding it.
    EXPECT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    const QString line = said.value(0);
    EXPECT_TRUE(line.contains(QLatin1String(TaskHostProtocol::Service))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::number(first.Process().processId()))) << line.toStdString();

    EXPECT_TRUE(ProcessAlive(task));
    EXPECT_EQ(Contents(RunLedger::DefaultPath()), ledger);
    EXPECT_EQ(Contents(RegistrationStore::DefaultPath()), store);
    // Only the slideshow registration is listed. The first run is in progress but does not appear
    // among the registrations.
    EXPECT_EQ(BackgroundTaskRegistration::AllTasks().size(), 1u);
    // The first host still owns its run: released, the run ends well (a
    // killed one would have failed) and the first run counts as made.
    QFile release(FakeTaskFolder() + QLatin1Char('/') + firstRun + QStringLiteral(".release"));
    // Opening for writing creates the file, and that is enough to release the held task; nothing
    // is written into it.
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    // A missing key or text that is not valid JSON reads as false here, so polling simply goes on
    // until the store holds the finished first run.
    EXPECT_TRUE(WaitUntil([&] {
        return QJsonDocument::fromJson(Contents(RegistrationStore::DefaultPath()))
            .object()
            .value("FirstRunDone")
            .toBool();
    }));
    // Checked without a further wait: by the time the store shows FirstRunDone, the ended run's
    // pid must already be out of the ledger.
    EXPECT_FALSE(Contents(RunLedger::DefaultPath()).contains(QByteArray::number(task)));
}

// A call with a 70 MB text (60 MB inside a list, whose size D-Bus bounds at
// 64 MiB), made by another process with libdbus (a Qt client cannot send one
// that large from its own thread); prints the error's name and the length of
// its message, or "answered".
const char* const kHugeCaller = R"(
import dbus, dbus.lowlevel, sys
bus = dbus.SessionBus()
host = dbus.Interface(bus.get_object(sys.argv[2], sys.argv[3]), sys.argv[4])
huge = 'x' * 70000000
listed = 'x' * 60000000
entry = 'Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask'
hourly = dbus.Dictionary({'Kind': 'Time', 'FreshnessTime': dbus.UInt32(60)}, signature='sv')
none = dbus.Array([], signature='s')
def note(fields):
    return dbus.Dictionary(dict({'Summary': 'Update', 'Actions': dbus.Array(['later', 'Later', 'background'], signature='s')}, **fields), signature='sv')
def signal():
    m = dbus.lowlevel.SignalMessage('/com/quorvel/Brightmere/ApplicationData', 'com.quorvel.Brightmere.ApplicationData', 'DataChanged')
    m.append(huge, 'change-1', signature='ss')
    bus.send_message(m)
    bus.flush()
calls = {
    'name': lambda: host.Register(huge, entry, hourly, none, False, timeout=120),
    'entry point': lambda: host.Register('SlideshowBackgroundTask', huge, hourly, none, False, timeout=120),
    'trigger kind': lambda: host.Register('SlideshowBackgroundTask', entry, dbus.Dictionary({'Kind': listed}, signature='sv'), none, False, timeout=120),
    'condition': lambda: host.Register('SlideshowBackgroundTask', entry, hourly, dbus.Array([listed], signature='s'), False, timeout=120),
    'name to remove': lambda: host.Unregister(huge, False, timeout=120),
    'action key': lambda: host.ShowNotification(note({'Actions': dbus.Array([listed, 'Later', 'background'], signature='s')}), timeout=120),
    'body': lambda: host.ShowNotification(note({'Body': listed}), timeout=120),
    'image path': lambda: host.ShowNotification(note({'ImagePath': listed}), timeout=120),
    'signal passed on': signal,
}
try:
    calls[sys.argv[1]]()
    print('answered')
except dbus.DBusException as e:
    print(e.get_dbus_name())
    print(len(e.get_dbus_message() or ''))
)";

TEST_F(TaskHostProcessTest, AnOversizedCallIsRefusedWithoutItsWholeTextAndTheHostAnswersTheNext) {
    PrivateBus bus;
    HostProcess host;
    ASSERT_TRUE(host.Serving());
    using P = TaskHostProtocol;
    // Run after each refusal, so that a host that died or stopped answering is tied to the call
    // that caused it. An ASSERT in here leaves only the lambda, and the loop around it goes on to
    // the next case.
    auto answersTheNext = [&] {
        const QDBusMessage next = RawCall(QStringLiteral("AllTasks"), {});
        ASSERT_EQ(next.type(), QDBusMessage::ReplyMessage) << next.errorMessage().toStdString();
        ASSERT_EQ(host.Process().state(), QProcess::Running);
    };
    // These strings are the keys of the script's calls table and must match it exactly; an unknown
    // one makes the script fail before it prints anything.
    for (const char* what : {"name", "entry point", "trigger kind", "condition", "name to remove", "action key", "body",
                             "image path", "signal passed on"}) {
        SCOPED_TRACE(what);
        QProcess caller;
        caller.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // After -c, Python sees the remaining arguments from sys.argv[1] on: the case, then
        // service, path and interface.
        caller.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QLatin1String(kHugeCaller), QLatin1String(what), QLatin1String(P::Service),
                      QLatin1String(P::Path), QLatin1String(P::Interface)});
        // Longer than the 120 seconds the script allows a call, so a host that does not reply
        // shows up as the script's own timeout error and not as a caller that never finished.
        ASSERT_TRUE(caller.waitForFinished(180000));
        const QList<QByteArray> said = caller.readAllStandardOutput().trimmed().split('\n');
        // A signal has no reply, so "answered" says only that it was sent. What matters for this
        // case is that the host still answers afterwards.
        if (QByteArray(what) == "signal passed on") {
            EXPECT_EQ(said.value(0), "answered");
        } else {
            // The script prints the error's name and the message length on two lines. Output that
            // is empty or "answered" splits into one, and stopping here keeps said[1] in range.
            ASSERT_EQ(said.size(), 2);
            EXPECT_EQ(said[0], P::InvalidArgumentError);
            EXPECT_LT(said[1].toInt(), 300); // not echoed back whole
        }
        answersTheNext();
    }

    // Each bound, one character over it.
    auto over = [](qsizetype bound) { return QString(bound + 1, QLatin1Char('y')); };
    const QString slideshow = QStringLiteral("SlideshowBackgroundTask");
    const QString entryPoint = QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask");
    // The interval is unsigned, matching the UInt32 that the script sends for the same trigger.
    const QVariantMap hourly{{QStringLiteral("Kind"), QStringLiteral("Time")}, {QStringLiteral("FreshnessTime"), 60u}};
    auto registration = [&](const QString& name, const QString& entry, const QStringList& conditions) {
        return QVariantList{name, entry, hourly, conditions, false};
    };
    // insert() replaces a key that is already there, so a case changes one entry and keeps the
    // other defaults. The error can then be put down to that entry.
    auto notification = [](const QString& key, const QVariant& value) {
        QVariantMap n{{QStringLiteral("Summary"), QStringLiteral("Update")},
                      {QStringLiteral("Actions"),
                       QStringList{QStringLiteral("later"), QStringLiteral("Later"), QStringLiteral("background")}}};
        n.insert(key, value);
        return QVariantList{n};
    };
    struct Case {
        const char* why;
        QString method;
        QVariantList args;
    };
    // Actions travel as a flat list of three strings each, so 3 * (MaxActions + 1) strings are
    // exactly one action too many; with a maximum of 5 that would be 18 strings. The last case is
    // short enough but has the wrong type, bytes where text is expected.
    const std::vector<Case> cases{
        {"a name", "Register", registration(over(P::MaxNameLength), entryPoint, {})},
        {"an entry point", "Register", registration(slideshow, over(P::MaxNameLength), {})},
        {"conditions", "Register",
         registration(slideshow, entryPoint, QStringList(P::MaxConditions + 1, "UserPresent"))},
        {"a name to remove", "Unregister", {over(P::MaxNameLength), false}},
        {"a summary", "ShowNotification", notification("Summary", over(P::MaxSummaryLength))},
        {"a body", "ShowNotification", notification("Body", over(P::MaxBodyLength))},
        {"an image path", "ShowNotification", notification("ImagePath", over(P::MaxPathLength))},
        {"a launch argument", "ShowNotification", notification("DefaultAction", over(P::MaxArgumentLength))},
        {"an action key", "ShowNotification",
         notification("Actions", QStringList{over(P::MaxArgumentLength), "Later", "background"})},
        {"an action label", "ShowNotification",
         notification("Actions", QStringList{"later", over(P::MaxLabelLength), "background"})},
        {"actions", "ShowNotification",
         notification("Actions", QStringList(3 * (P::MaxActions + 1), QStringLiteral("later")))},
        {"a tag", "ShowNotification", notification("Tag", over(P::MaxLabelLength))},
        {"a group", "ShowNotification", notification("Group", over(P::MaxLabelLength))},
        {"a summary that is no text", "ShowNotification", notification("Summary", QByteArray(64, 'z'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QDBusMessage reply = RawCall(c.method, c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        // The error name tells a refusal by the host's own checks from other failures such as a
        // timeout or a missing service.
        EXPECT_EQ(reply.errorName(), QLatin1String(P::InvalidArgumentError)) << reply.errorMessage().toStdString();
        EXPECT_LT(reply.errorMessage().size(), 300) << reply.errorMessage().toStdString();
        answersTheNext();
    }
    // None of the refused Register calls may have left a registration behind.
    EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
}

TEST_F(TaskHostProcessTest, AStoredIntervalOfZeroDoesNotMakeTheHostSpin) {
    PrivateBus bus;
    // Builds one stored registration. The two written below differ only in id and interval, so the
    // interval alone decides which of them survives loading.
    auto entry = [](const QString& id, double minutes) {
        return QJsonObject{{"TaskId", id},
                           {"Name", "SlideshowBackgroundTask"},
                           {"TaskEntryPoint", "Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask"},
                           {"Trigger", QJsonObject{{"Kind", "Time"}, {"FreshnessTime", minutes}, {"OneShot", false}}},
                           {"Conditions", QJsonArray{}},
                           {"CancelOnConditionLoss", false},
                           {"Registered", "2026-01-05T08:00:00.000Z"}};
    };
    const QString path = RegistrationStore::DefaultPath();
    // No host has run in this test yet, so the store's folder may not exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The store must be complete before the host starts and loads it. FirstRunDone is true so that
    // no first run mixes with the single slideshow run awaited below.
    f.write(QJsonDocument(QJsonObject{{"Registrations", QJsonArray{entry("zero", 0), entry("hourly", 60)}},
                                      {"BackgroundWorkAllowed", true},
                                      {"FirstRunDone", true}})
                .toJson());
    f.close();

    HostProcess host;
    ASSERT_TRUE(host.Serving());
    const auto all = BackgroundTaskRegistration::AllTasks();
    // The entry with interval 0 is dropped at loading, while its valid neighbour is kept: one bad
    // entry does not cost the whole store.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(all.back().TaskId, "hourly");
    // The hourly one was missed: it runs once at start.
    EXPECT_TRUE(WaitUntil([] { return FakeTaskEvents("SlideshowBackgroundTask", "start").size() == 1; }));
    // The measurement may start only once the missed run is over, or its processor time and the
    // saving of its result would count against the idle host.
    EXPECT_TRUE(WaitUntil([] {
        const QDBusMessage status = RawCall("Status", {});
        return QJsonDocument::fromJson(status.arguments().value(0).toString().toUtf8())
            .object()
            .value("Runs")
            .toArray()
            .isEmpty();
    }));
    // The inode is compared as well as the processor time: a save that puts a new file in place of
    // the old one changes its number even if the content is the same.
    struct stat before {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
    const double cpu = CpuSeconds(host.Process().processId());
    ASSERT_GE(cpu, 0);

    // A window to measure in, not a wait for something to happen: a host
    // spinning on a past time burns whole seconds of it.
    QThread::sleep(10);
    // Half a second in ten is 5 percent of one core, far above an idle host and far below one that
    // loops without pause.
    EXPECT_LT(CpuSeconds(host.Process().processId()) - cpu, 0.5);
    struct stat after {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not rewritten
    // Still one start: the next hourly run is not due within the window, and the dropped entry
    // must not have started any.
    EXPECT_EQ(FakeTaskEvents("SlideshowBackgroundTask", "start").size(), 1u);
    EXPECT_EQ(RawCall("Status", {}).type(), QDBusMessage::ReplyMessage);
}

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
    // The pid comes from the fake task's own event, since the host that started it is about to be
    // killed and could not be asked later.
    const qint64 orphan = FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "start").front().pid;

    first->Process().kill(); // SIGKILL: no clean-up of its own
    ASSERT_TRUE(first->Process().waitForFinished(5000));
    // The bus drops the name only when it notices the closed connection, which can be after the
    // process has ended. A second host started before that would find the name taken and exit, as
    // the first test shows.
    ASSERT_TRUE(WaitUntil([] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(TaskHostProtocol::Service).value();
    }));
    EXPECT_TRUE(ProcessAlive(orphan)); // the kernel's SIGTERM was ignored

    // Changed before the second host starts, because that host launches the first run again and
    // this one has to respond to its cancellation.
    SetFakeTaskMode(QStringLiteral("PreInstalledBackgroundTask"), QStringLiteral("wait"));
    HostProcess second;
    ASSERT_TRUE(second.Serving());
    // The test itself sends the orphan nothing, so its end is the new host's doing. As the task
    // ignores SIGTERM, it takes SIGKILL, which cannot be ignored.
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(orphan); }));
    const auto all = BackgroundTaskRegistration::AllTasks();
    ASSERT_EQ(all.size(), 1u);
    // The same id shows that the registration was loaded from the store and not made anew.
    EXPECT_EQ(all[0].TaskId, registered.TaskId);
    EXPECT_EQ(all[0].Trigger, BackgroundTrigger(TimeTrigger{60, false}));

    // Stopped by the session: its run is cancelled with Terminating and it ends well.
    ASSERT_TRUE(
        WaitUntil([] { return FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "start").size() == 2; }));
    // Two start events now exist, the orphan's and the new run's: the interrupted first run did
    // not count as done. terminate() sends SIGTERM, which the host can handle, unlike the kill
    // above.
    second.Process().terminate();
    ASSERT_TRUE(second.Process().waitForFinished(15000));
    // NormalExit together with code 0 means that the host ended by itself and was not brought down
    // by the signal.
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    const auto cancels = FakeTaskEvents(QStringLiteral("PreInstalledBackgroundTask"), "cancel");
    ASSERT_FALSE(cancels.empty());
    // The last event is the one to look at, since the list covers both runs of this task.
    EXPECT_EQ(cancels.back().reason, "Terminating");
}
