/*
 * Runs a TaskHost against fake task processes that talk to the tests through files: a mode file
 * per registration goes in, one shared runs.log comes back. TaskHostTest prepares the bus, the
 * clock and the options, and StartHost then builds a HostThread, whose calls cross to the host's
 * thread and block until they are done there. Advance moves the clock and makes the host
 * reschedule, but started processes run in real time, so tests poll for their effects.
 * DataChangedSpy and LogindMock work next to the host, one collecting signals and the other
 * playing the login service.
 */
#pragma once
// The task host of a test: served from a thread of the test process on a
// private bus, with the test's manual clock, starting the fake task program.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

#include "platform/Clock.h"
#include "platform/TaskHost/TaskHost.h"
#include "platform/Tasks/BackgroundTaskBuilder.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

namespace TH = Quorvel::BrightmereApp::Platform::TaskHost;
namespace Tasks = Quorvel::BrightmereApp::Platform::Tasks;

// What the fake task processes recorded.
struct FakeTaskEvent {
    QString event; // start | cancel | bad-arguments
    // Empty for bad-arguments, which is logged before any registration is known.
    QString registration;
    QStringList args;
    // Filled by cancel events only.
    QString reason;
    qint64 pid = 0;
};

// Must give the same folder as Folder() in FakeTask.cpp, since the two programs share nothing but
// these files.
inline QString FakeTaskFolder() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/fake-task"); }

// The task reads its mode once, at process start, so a mode set later affects only the next run of
// that registration.
inline void SetFakeTaskMode(const QString& registration, const QString& mode) {
    QDir().mkpath(FakeTaskFolder());
    QFile f(FakeTaskFolder() + QLatin1Char('/') + registration + QStringLiteral(".mode"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mode.toUtf8());
}

// Rereads the whole log on each call and returns events in the order they were appended. An empty
// filter matches everything; a registration filter leaves out bad-arguments events, which carry no
// registration. Without a log file the result is empty, so it can be polled before the first task
// has run.
inline std::vector<FakeTaskEvent> FakeTaskEvents(const QString& registration = {}, const QString& event = {}) {
    std::vector<FakeTaskEvent> out;
    QFile log(FakeTaskFolder() + QStringLiteral("/runs.log"));
    if (!log.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // The piece after the final newline is empty, and a line caught half-written does not
        // parse. Both give an empty object and are skipped; the half-written one turns up in a
        // later read.
        if (o.isEmpty()) continue;
        FakeTaskEvent e{o.value("event").toString(),
                        o.value("registration").toString(),
                        {},
                        o.value("reason").toString(),
                        o.value("pid").toInteger()};
        for (const auto& a : o.value("args").toArray()) e.args << a.toString();
        if ((registration.isEmpty() || e.registration == registration) && (event.isEmpty() || e.event == event))
            out.push_back(e);
    }
    return out;
}

inline bool ProcessAlive(qint64 pid) {
    // A zombie has no cmdline left; a live process does.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself
    // contain ')' or spaces, hence the search from the end. In "42 (a) b) Z 1" the last ')' is at
    // index 8, so the letter is read at index 10 and the process counts as dead.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

// The host on its own thread, its bus connections made there.
class HostThread {
public:
    explicit HostThread(TH::TaskHostOptions options) {
        // Slots invoked through context_ run in the thread it belongs to, so this move is what
        // makes Invoke execute on thread_.
        context_.moveToThread(&thread_);
        thread_.start();
        // Qt hands back the existing connection when a name is reused, so each host gets its own
        // pair, such as test-taskhost-session-1 and then test-taskhost-session-2.
        static std::atomic<int> counter{0};
        const int n = ++counter;
        Invoke([&] {
            const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
            sessionName_ = QStringLiteral("test-taskhost-session-%1").arg(n);
            systemName_ = QStringLiteral("test-taskhost-system-%1").arg(n);
            QDBusConnection session = QDBusConnection::connectToBus(address, sessionName_);
            // Both roles connect to the same private bus under two names, so a mocked system
            // service is found there as well.
            QDBusConnection system = QDBusConnection::connectToBus(address, systemName_);
            host_ = new TH::TaskHost(options, session, system);
            // Connected before Start() so that a run ending early is not missed. The handler runs
            // on the host's thread while tests read finished_ from theirs, hence the lock.
            QObject::connect(host_, &TH::TaskHost::RunFinished, host_, [this](const QString& name, int outcome) {
                std::lock_guard lock(mutex_);
                finished_.push_back({name, outcome});
            });
            QObject::connect(host_, &TH::TaskHost::Stopped, host_, [this] { stopped_ = true; });
            started_ = host_->Start();
        });
    }
    // The host is deleted on the thread it was created on and before its connections are dropped.
    // The thread must still be running for that, so quit() and wait() come last.
    ~HostThread() {
        Invoke([&] {
            delete host_;
            QDBusConnection::disconnectFromBus(sessionName_);
            QDBusConnection::disconnectFromBus(systemName_);
        });
        thread_.quit();
        thread_.wait();
    }
    bool Started() const { return started_; }

    // Blocks the caller until f has returned on the host's thread, which lets f capture locals by
    // reference. Calling it from the host's own thread would deadlock.
    template <typename F>
    void Invoke(F f) {
        QMetaObject::invokeMethod(&context_, f, Qt::BlockingQueuedConnection);
    }
    void Reschedule() {
        Invoke([&] { host_->Reschedule(); });
    }
    // Returns once the host's Stop() has returned; StoppedAll() turns true only when the Stopped
    // signal arrives, so poll that for the end.
    void Stop() {
        Invoke([&] { host_->Stop(); });
    }
    bool StoppedAll() const { return stopped_; }
    int Running() {
        int n = 0;
        Invoke([&] { n = host_->RunningCount(); });
        return n;
    }
    // (registration name, TaskRun::Outcome) of every run that ended.
    std::vector<std::pair<QString, int>> Finished(const QString& name = {}) {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<QString, int>> out;
        for (const auto& f : finished_)
            if (name.isEmpty() || f.first == name) out.push_back(f);
        return out;
    }
    // Text that is not a JSON object comes back as an empty object.
    QJsonObject Status() {
        QString text;
        Invoke([&] { text = host_->Status(); });
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }

private:
    QThread thread_;
    QObject context_;
    TH::TaskHost* host_ = nullptr;
    QString sessionName_, systemName_;
    bool started_ = false;
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::vector<std::pair<QString, int>> finished_;
};

// A fresh home, a private bus, a manual clock and the host's options.
class TaskHostTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        bus_.emplace();
        clock_ = std::make_shared<Quorvel::BrightmereApp::Platform::ManualClock>(
            QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        Quorvel::BrightmereApp::Platform::Clock::Set(clock_);
        options_.TaskProgram = QStringLiteral(FAKE_TASK_PROGRAM);
        options_.Version = QStringLiteral("1.0.0");
        options_.CancelGrace = std::chrono::milliseconds(300);
    }
    // Takes things down in reverse: the host goes first, while the clock and the bus it was
    // started with are still in place. Resetting a host already dropped by StopHost does nothing.
    void TearDown() override {
        host_.reset();
        Quorvel::BrightmereApp::Platform::Clock::Set(nullptr);
        bus_.reset();
        TempHomeTest::TearDown();
    }
    // Options are copied into the host here, so tests change options_ beforehand. Calling it again
    // destroys the previous host before building the next.
    HostThread& StartHost() {
        host_.emplace(options_);
        EXPECT_TRUE(host_->Started());
        // What the start fires (a new profile's first run) ends before the test goes on.
        EXPECT_TRUE(WaitUntil([&] { return host_->Running() == 0; }));
        return *host_;
    }
    void StopHost() { host_.reset(); }
    HostThread& Host() { return *host_; }
    PrivateBus& Bus() { return *bus_; }
    // Needs a running host. With the clock at 09:00, Advance(15min) makes it 09:15 and has the
    // host reschedule before returning; it does not wait for tasks that this starts.
    void Advance(std::chrono::minutes by) {
        clock_->Advance(by);
        host_->Reschedule();
    }

    // The part of the name before the first underscore picks the entry point, so several
    // registrations can share one: "Sync_a" and "Sync_b" both get the entry point ending in
    // "Tasks.Sync", while "Sync" is used whole.
    static Tasks::BackgroundTaskRegistration Register(const QString& name, Tasks::BackgroundTrigger trigger,
                                                      std::vector<Tasks::SystemCondition> conditions = {},
                                                      bool cancelOnConditionLoss = false) {
        Tasks::BackgroundTaskBuilder b;
        b.Name = name;
        const qsizetype underscore = name.indexOf('_');
        b.TaskEntryPoint =
            QStringLiteral("Quorvel.BrightmereApp.Tasks.") + (underscore < 0 ? name : name.left(underscore));
        b.CancelOnConditionLoss = cancelOnConditionLoss;
        b.SetTrigger(trigger);
        for (const auto& c : conditions) b.AddCondition(c);
        return b.Register();
    }
    // Waits until `name` was started `count` times.
    static bool WaitForStarts(const QString& name, std::size_t count) {
        return WaitUntil([&] { return FakeTaskEvents(name, "start").size() >= count; });
    }

    std::optional<PrivateBus> bus_;
    std::shared_ptr<Quorvel::BrightmereApp::Platform::ManualClock> clock_;
    TH::TaskHostOptions options_;
    std::optional<HostThread> host_;
};

// Every DataChanged signal on the bus, with who sent it.
class DataChangedSpy : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    struct Copy {
        QString sender, origin, id;
    };
    explicit DataChangedSpy(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("data-changed-spy"))) {
        // The empty service name matches any sender, which is why the slot records who sent each
        // signal.
        bus_.connect(QString(), QStringLiteral("/com/quorvel/Brightmere/ApplicationData"),
                     QStringLiteral("com.quorvel.Brightmere.ApplicationData"), QStringLiteral("DataChanged"), this,
                     SLOT(OnSignal(QString, QString)));
        // A blocking round trip: the bus handles one connection's messages in order, so once this
        // reply is in, the signal subscription is active and later signals are not lost.
        bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    ~DataChangedSpy() override { QDBusConnection::disconnectFromBus(QStringLiteral("data-changed-spy")); }
    std::vector<Copy> copies;

public Q_SLOTS:
    // message() is valid only while Qt delivers a D-Bus call to this slot, so the sender has to be
    // taken here. Delivery needs the event loop of the spy's thread to run.
    void OnSignal(const QString& origin, const QString& id) { copies.push_back({message().service(), origin, id}); }

private:
    QDBusConnection bus_;
};

// Calls a method of a python3-dbusmock object.
inline QDBusMessage MockCall(const QString& service, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    return reply;
}

// logind with one active session of this user.
class LogindMock {
public:
    explicit LogindMock(PrivateBus& bus) {
        bus.StartTemplate(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"), true);
        // The mock answers with the new session's object path, which the setters below address.
        // The uint cast fixes the D-Bus type of the user id argument.
        session_ =
            MockCall(kService, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
                     QStringLiteral("AddSession"),
                     {QStringLiteral("c1"), QStringLiteral("seat0"), uint(::getuid()), QStringLiteral("tester"), true})
                .arguments()
                .value(0)
                .toString();
    }
    void SetLocked(bool locked) {
        MockCall(kService, session_, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetLockedHint"),
                 {locked});
    }
    void SetActive(bool active) {
        MockCall(kService, session_, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                 {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("Active"), active}}});
    }
    const QString& SessionPath() const { return session_; }
    // logind sends PrepareForSleep with true before suspending and with false after waking, so
    // false alone plays the wake-up.
    void Resume() {
        MockCall(kService, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("EmitSignal"),
                 {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                  QStringLiteral("b"), QVariantList{false}});
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.login1");
    QString session_;
};

} // namespace Brightmere::Test
