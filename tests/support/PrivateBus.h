#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace Brightmere::Test {

// A dbus-daemon of the tests' own configuration (tests/support/test-bus.conf)
// in a temporary folder of its own, where it listens: it starts only what is
// in ServiceFolder() (which need not exist), never the machine's services.
// It ends with this object, or with the process that made it, however that
// ends.
class BusDaemon {
public:
    BusDaemon();
    ~BusDaemon();
    BusDaemon(const BusDaemon&) = delete;
    BusDaemon& operator=(const BusDaemon&) = delete;

    QString Address() const { return address_; }
    bool Running() const { return daemon_.state() == QProcess::Running; }
    QString ServiceFolder() const { return folder_.filePath(QStringLiteral("services")); }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

// Makes a process about to be started end when the process that starts it
// does (a crash included), so that no test leaves it running. The kernel
// watches the starting thread: start it from the main thread.
void EndWithThisProcess(QProcess& process);

// A private bus for one test: the test process's own dbus-daemon, the same
// for every test of the process (the process keeps the first bus it reaches),
// with the services this test starts; they end with it. What the bus itself
// starts (activation) runs in the test's environment and is found in the
// test's data folder (XDG_DATA_HOME/dbus-1/services), nowhere else. Both
// DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS point at it, so
// services that normally live on the system bus (NetworkManager, logind,
// UPower) can be stood in for here too.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString Address() const { return address_; }

    // Starts the process's bus and points both bus addresses at it, so that
    // nothing in the test process ever reaches the machine's own buses and
    // the first connection the process makes is to the bus of its tests.
    // The test programs' main() calls it first.
    static void StartProcessBus();

    // Starts a python3-dbusmock template (networkmanager, upower, logind,
    // notification_daemon, …) and waits until its bus name is owned.
    // `parameters` is the template's JSON parameter text, if any.
    QProcess* StartTemplate(const QString& templateName, const QString& busName, bool systemBus,
                            const QString& parameters = {});
    // Starts any program on the bus and waits until `busName` is owned.
    QProcess* StartService(const QString& program, const QStringList& arguments, const QString& busName);
    // Calls a method with dbus-send style arguments through `gdbus`-free Qt: use
    // the returned connection name with QDBusConnection when more is needed.
    static bool WaitForName(const QString& busName, int timeoutMs = 10000);

private:
    QString address_;
    std::vector<std::unique_ptr<QProcess>> services_;
};

} // namespace Brightmere::Test
