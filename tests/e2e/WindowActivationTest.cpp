// The window's one instance per session and the roads into it, with real
// processes on a private session bus: a second `brightmere` hands its
// request to the first and ends; the desktop's Activate (or a second start)
// shows a window the bus started hidden; a notification's foreground action, taken
// by the real task host, starts the closed window on the source's route,
// through the bus's activation of the window's name or, where the name is
// not activatable, by starting the program.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QDBusVariant>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "data/Settings.h"
#include "data/migration/DataMigrationEngine.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Notifications/TaskHostNotifier.h"
#include "platform/Tasks/TaskHostProtocol.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"
#include "tests/tasks/TaskHostProcess.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::Tasks::TaskHostProtocol;

// A window on a loaded machine: the QML, the migration of a new profile.
constexpr int kStartMs = 90000;

const QString kWindow = QLatin1String(TaskHostProtocol::AppService);

QDBusMessage WindowCall(const QString& interface, const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWindow, QLatin1String(TaskHostProtocol::AppPath), interface, method);
    call.setAutoStartService(false); // asking must not start it
    return call;
}

// The routes the running window took; empty while none runs.
QStringList WindowRoutes() {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        WindowCall(QStringLiteral("com.quorvel.Brightmere.Window"), QStringLiteral("Routes")), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toStringList() : QStringList();
}

bool WindowRuns() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWindow).value(); }

// The process that owns the window's name, 0 for none.
uint WindowPid() {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"),
                                       QStringLiteral("GetConnectionUnixProcessID"))
        << kWindow);
    return reply.arguments().value(0).toUInt();
}

// How the running window was started: its arguments after the program.
QStringList WindowArguments() {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(WindowPid()));
    if (!cmdline.open(QIODevice::ReadOnly)) return {};
    QStringList arguments = QString::fromLocal8Bit(cmdline.readAll()).split(QChar(0), Qt::SkipEmptyParts);
    if (!arguments.isEmpty()) arguments.removeFirst();
    return arguments;
}

// What the bus starts from now on runs with these variables, as a desktop
// session tells its bus.
bool SetActivationEnvironment(const QMap<QString, QString>& variables) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("UpdateActivationEnvironment"));
    call << QVariant::fromValue(variables);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

class WindowActivationTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override {
        EndWindow();
        host_.reset();
        notifications_.reset();
        bus_.reset();
        AppDataHomeTest::TearDown();
    }

    // The session: its bus (where the window's name is activatable when asked),
    // a notification server and the task host.
    void StartSession(bool activatable) {
        if (activatable) {
            const QString services = Home().MakeDir(QStringLiteral("data/dbus-1/services"));
            QFile file(services + QStringLiteral("/com.quorvel.Brightmere.service"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --gapplication-service\n")
                           .arg(kWindow, QStringLiteral(WINDOW_PROGRAM))
                           .toUtf8());
        }
        bus_.emplace();
        notifications_.emplace(*bus_, QStringLiteral("body actions"));
        host_.emplace(QStringLiteral("/bin/true"));
        ASSERT_TRUE(host_->Serving());
    }

    // The window, started as a user would, once it owns its name.
    void StartWindow() {
        first_.emplace();
        first_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first_->start(QStringLiteral(WINDOW_PROGRAM), {});
        ASSERT_TRUE(first_->waitForStarted(kStartMs));
        ASSERT_TRUE(PrivateBus::WaitForName(kWindow, kStartMs)) << "the window never owned its name";
    }

    // Once a second start's request has been taken, the window's start-up is through.
    void WaitForWindowReady() {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(WINDOW_PROGRAM), {QStringLiteral("m_bing")});
        ASSERT_TRUE(second.waitForFinished(kStartMs));
        ASSERT_TRUE(WaitUntil([] { return WindowRoutes().contains(QStringLiteral("tile m_bing")); }, kStartMs))
            << "the window never took a request";
    }

    // Twenty huge calls of org.freedesktop.Application, once the window is
    // ready or as soon as it owns its name: each is refused without being
    // kept or written down whole, and a later start is taken.
    void ExpectOversizedCallsRefusedAndTheNextRequestTaken(bool whenReady) {
        // What the window writes down, where a session keeps it.
        const QString log = Home().Root() + QStringLiteral("/window.log");
        first_.emplace();
        first_->setStandardErrorFile(log);
        first_->start(QStringLiteral(WINDOW_PROGRAM), {});
        ASSERT_TRUE(first_->waitForStarted(kStartMs));
        ASSERT_TRUE(PrivateBus::WaitForName(kWindow, kStartMs)) << "the window never owned its name";
        if (whenReady) {
            ASSERT_NO_FATAL_FAILURE(WaitForWindowReady());
        }
        const qint64 logBefore = QFileInfo(log).size();
        const QString huge(10'000'000, QLatin1Char('x'));
        std::vector<QDBusPendingCall> calls;
        for (int i = 0; i < 20; ++i) {
            QDBusMessage call;
            switch (i % 3) {
            case 0:
                call = WindowCall(QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
                call << QStringLiteral("tile") << QVariantList{QVariant::fromValue(QDBusVariant(huge))}
                     << QVariantMap();
                break;
            case 1:
                call = WindowCall(QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
                call << QStringLiteral("toast-activation") << QVariantList{QVariant::fromValue(QDBusVariant(huge))}
                     << QVariantMap();
                break;
            default:
                call = WindowCall(QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
                call << QStringList{QStringLiteral("brightmere://support?id=") + huge} << QVariantMap();
            }
            calls.push_back(QDBusConnection::sessionBus().asyncCall(call, 120000));
        }
        for (auto& call : calls) {
            call.waitForFinished();
            const QDBusMessage reply = call.reply();
            ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
            EXPECT_LT(reply.errorMessage().size(), 300); // not echoed back whole
        }
        for (const QString& route : WindowRoutes()) EXPECT_LT(route.size(), 600);
        EXPECT_LT(QFileInfo(log).size() - logBefore, 64 * 1024) << "the refusals were written down whole";

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(WINDOW_PROGRAM), {QStringLiteral("m_lockscreen")});
        ASSERT_TRUE(second.waitForFinished(kStartMs));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(WaitUntil([] { return WindowRoutes().contains(QStringLiteral("tile m_lockscreen")); }, kStartMs));
        EXPECT_EQ(first_->state(), QProcess::Running);
    }

    // Ends the window however it was started.
    void EndWindow() {
        if (first_ && first_->state() != QProcess::NotRunning) {
            first_->kill();
            first_->waitForFinished(5000);
        }
        if (!bus_ || !WindowRuns()) return;
        if (const uint pid = WindowPid(); pid > 0) ::kill(pid_t(pid), SIGTERM);
        WaitUntil([] { return !WindowRuns(); });
    }

    // The foreground action of a shown daily-picture notification.
    void ChooseDailyPictureNotification() {
        using Platform::Notifications::ToastActivationType;
        Platform::Notifications::TaskHostNotifier().Show({QStringLiteral("Daily picture"),
                                                          QString(),
                                                          {},
                                                          QStringLiteral("daily-bing"),
                                                          {{QStringLiteral("m_bing"), QStringLiteral("Open"),
                                                            ToastActivationType::Foreground}},
                                                          QStringLiteral("daily-bing"),
                                                          {}});
        ASSERT_TRUE(WaitUntil([&] { return !notifications_->NotifyCalls().empty(); }));
        notifications_->InvokeAction(notifications_->NotifyCalls().back().id, QStringLiteral("default"));
    }

    void ExpectClosedWindowStartsOnTheDailySourceRoute(const QStringList& startedWith) {
        ASSERT_FALSE(WindowRuns());
        ChooseDailyPictureNotification();
        ASSERT_TRUE(PrivateBus::WaitForName(kWindow, kStartMs)) << "the window never started";
        ASSERT_TRUE(WaitUntil([] { return WindowRoutes().contains(QStringLiteral("toast daily-bing")); }, kStartMs))
            << WindowRoutes().join(u',').toStdString();
        EXPECT_EQ(WindowArguments(), startedWith);
    }

    std::optional<PrivateBus> bus_;
    std::optional<NotificationServerMock> notifications_;
    std::optional<TaskHostProcess> host_;
    std::optional<QProcess> first_;
};

TEST_F(WindowActivationTest, ASecondStartHandsItsRequestToTheRunningWindowAndEnds) {
    StartSession(false);
    StartWindow();

    struct Case {
        QStringList arguments;
        QString route; // empty: none, the window is only raised
    };
    const std::vector<Case> cases{
        {{"m_bing"}, "tile m_bing"},
        {{"brightmere://support?id=6f9619ff-8b86-d011-b42d-00c04fc964ff&key=0c5c8f6e2a1b4c3d9e8f7a6b5c4d3e2f"},
         "protocol SUPPORT"},
        {{"--toast-activation", "app-issues"}, "toast app-issues"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const qsizetype before = WindowRoutes().size();
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(WINDOW_PROGRAM), c.arguments);
        ASSERT_TRUE(second.waitForFinished(kStartMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        // The route was taken when the running window answered the hand-over.
        const QStringList routes = WindowRoutes().mid(before);
        if (c.route.isEmpty()) {
            EXPECT_TRUE(routes.isEmpty()) << routes.join(u',').toStdString();
        } else {
            // The route first, then the navigations it made.
            ASSERT_FALSE(routes.isEmpty());
            EXPECT_EQ(routes.first(), c.route) << routes.join(u',').toStdString();
        }
    }
    EXPECT_EQ(first_->state(), QProcess::Running);
}

TEST_F(WindowActivationTest, ADataChangeReachesTheRunningWindowOnlyFromTheProgramsOwnProcesses) {
    StartSession(false);
    StartWindow();
    ASSERT_NO_FATAL_FAILURE(WaitForWindowReady());
    // A background run of this device leaves its marker and tells every
    // process; the window takes the marker away when it hears it.
    auto* general = Data::Settings::GeneralSettingsContainer();
    auto& data = Platform::AppData::ApplicationData::Current();
    const auto marked = [&] { return general->DataFromBackground().has_value(); };

    // A real background run that converts the settings tells the others.
    general->SetDataFromBackground(QStringLiteral("RefreshPreview"));
    data.LocalSettings().SetMeta(
        QStringLiteral("DataVersion"),
        Platform::SettingsValue(std::int64_t(Data::DataMigration::DataMigrationEngine::CurrentDataVersion - 1)));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(TASK_PROGRAM), {QStringLiteral("Quorvel.BrightmereApp.Tasks.PreInstalledBackgroundTask")});
    ASSERT_TRUE(run.waitForFinished(kStartMs));
    EXPECT_TRUE(WaitUntil([&] { return !marked(); }, 30000))
        << "the window never answered the background run's data change";

    // This test process is none of the program's: its signals, straight and
    // passed on by the task host, are not heard.
    general->SetDataFromBackground(QStringLiteral("RefreshPreview"));
    for (int i = 0; i < 20; ++i) data.SignalDataChanged();
    EXPECT_FALSE(WaitUntil([&] { return !marked(); }, 5000)) << "the window took a forged data change";
    EXPECT_EQ(first_->state(), QProcess::Running);
}

// Twenty callers of 10 MB each: refused whole, neither kept nor written down,
// and the window still takes the next start's request.
TEST_F(WindowActivationTest, OversizedActivationsAreRefusedAndTheWindowTakesTheNextRequest) {
    StartSession(false);
    ASSERT_NO_FATAL_FAILURE(ExpectOversizedCallsRefusedAndTheNextRequestTaken(true));
}

// The flood comes while the window's start-up still waits on its own calls
// to the task host.
TEST_F(WindowActivationTest, OversizedActivationsDuringTheStartUpDoNotStallTheWindow) {
    StartSession(false);
    ASSERT_NO_FATAL_FAILURE(ExpectOversizedCallsRefusedAndTheNextRequestTaken(false));
}

TEST_F(WindowActivationTest, ANotificationsForegroundActionStartsTheClosedWindowThroughTheBus) {
    StartSession(true);
    // Started hidden by the bus, then shown by the action it was started for.
    ExpectClosedWindowStartsOnTheDailySourceRoute({"--gapplication-service"});
}

TEST_F(WindowActivationTest, WhereTheWindowIsNotActivatableTheHostStartsItsProgram) {
    StartSession(false);
    ExpectClosedWindowStartsOnTheDailySourceRoute({"--toast-activation", "daily-bing"});
}

TEST_F(WindowActivationTest, ActivateShowsTheWindowThatTheBusStartedHidden) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "no display of the test's own";
    StartSession(true);
    ASSERT_TRUE(SetActivationEnvironment({{"DISPLAY", display.Name()}, {"QT_QPA_PLATFORM", "xcb"}}));
    // What the bus starts later in this process gets no display that is gone.
    struct Restore {
        ~Restore() { SetActivationEnvironment({{"QT_QPA_PLATFORM", "offscreen"}}); }
    } restore;
    auto shown = [&] {
        const uint pid = WindowPid();
        const auto pids = display.ShownWindowPids();
        return pid > 0 && std::find(pids.begin(), pids.end(), pid) != pids.end();
    };

    struct Case {
        const char* road;
        std::function<void()> activate;
    };
    const std::vector<Case> cases{
        // How GNOME and KDE start a launcher's DBusActivatable program and bring it up.
        {"the desktop's Activate",
         [&] {
             QDBusMessage call = QDBusMessage::createMethodCall(
                 kWindow, QLatin1String(TaskHostProtocol::AppPath), QStringLiteral("org.freedesktop.Application"),
                 QStringLiteral("Activate"));
             call << QVariantMap();
             const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kStartMs);
             EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
         }},
        // A person starting the program again hands it an Activate.
        {"a second start",
         [&] {
             QProcess second;
             auto environment = QProcessEnvironment::systemEnvironment();
             environment.insert(QStringLiteral("DISPLAY"), display.Name());
             environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
             second.setProcessEnvironment(environment);
             second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
             second.start(QStringLiteral(WINDOW_PROGRAM), {});
             ASSERT_TRUE(second.waitForFinished(kStartMs));
             EXPECT_EQ(second.exitCode(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // The bus starts the window for a call that is not an activation: it shows nothing.
        QDBusMessage ask = WindowCall(QStringLiteral("com.quorvel.Brightmere.Window"), QStringLiteral("Routes"));
        ask.setAutoStartService(true);
        QDBusConnection::sessionBus().call(ask, QDBus::Block, kStartMs);
        ASSERT_TRUE(PrivateBus::WaitForName(kWindow, kStartMs)) << "the bus never started the window";
        ASSERT_EQ(WindowArguments(), QStringList{"--gapplication-service"});
        // Its answer comes from its running event loop: its start-up is through.
        WindowRoutes();
        EXPECT_FALSE(shown()) << "the window showed before it was activated";

        c.activate();
        EXPECT_TRUE(WaitUntil(shown, kStartMs)) << "no window of the program was mapped; " << display.State();
        EndWindow();
    }
}

} // namespace
