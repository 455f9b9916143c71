#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace Brightmere::Test {

namespace {

// The one dbus-daemon of the test process. libdbus reads the bus addresses
// once and Qt keeps its session and system connections for the life of the
// process, so every PrivateBus of one process stands on the same daemon: a
// second daemon would be one the process itself can never reach. Each
// PrivateBus hands the daemon the environment of its test (what the services
// the bus starts run with) and points the daemon's own service folder at the
// test's "dbus-1/services" data folder, the only one it looks in. The daemon
// ends with the process.
class ProcessBus {
public:
    static ProcessBus& Instance() {
        static ProcessBus bus;
        return bus;
    }

    // The daemon's address, started if it is not running. A test program
    // started by a test (a second process of it) stays on its parent's bus.
    QString Address() {
        if (inherited_ || (daemon_ && daemon_->Running())) return address_;
        if (const QString parent = qEnvironmentVariable(kParentBus); !parent.isEmpty() && address_.isEmpty()) {
            inherited_ = true;
            address_ = parent;
            return address_;
        }
        daemon_.reset();
        daemon_ = std::make_unique<BusDaemon>();
        address_ = daemon_->Address();
        qputenv(kParentBus, address_.toUtf8());
        return address_;
    }

    // The bus as a new test's session: its environment for what the bus
    // starts, its own services folder (which need not exist yet).
    void Adopt() {
        if (inherited_) return; // the parent's tests set it up
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
        if (data.isEmpty()) data = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
        QFile::remove(ServiceLink());
        if (!QFile::link(data + QStringLiteral("/dbus-1/services"), ServiceLink()))
            throw std::runtime_error("cannot point the bus at the test's services");

        static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
        Q_UNUSED(registered);
        QMap<QString, QString> variables;
        for (const QString& name : environment.keys()) variables.insert(name, environment.value(name));
        const QString connection = QStringLiteral("brightmere-test-adopt");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address_, connection);
            auto call = [&](const QString& method, const QVariantList& arguments) {
                QDBusMessage message =
                    QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), method);
                message.setArguments(arguments);
                const QDBusMessage reply = bus.call(message, QDBus::Block, 10000);
                if (reply.type() != QDBusMessage::ReplyMessage)
                    throw std::runtime_error((method + QStringLiteral(": ") + reply.errorMessage()).toStdString());
            };
            call(QStringLiteral("UpdateActivationEnvironment"), {QVariant::fromValue(variables)});
            call(QStringLiteral("ReloadConfig"), {});
        }
        QDBusConnection::disconnectFromBus(connection);
    }

private:
    ProcessBus() = default;
    QString ServiceLink() const { return daemon_->ServiceFolder(); }

    static constexpr const char* kParentBus = "BRIGHTMERE_TEST_PROCESS_BUS";
    std::unique_ptr<BusDaemon> daemon_; // a second process of a test has none
    QString address_;
    bool inherited_ = false;
};

void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(3000)) process.kill(), process.waitForFinished(1000);
}

} // namespace

void EndWithThisProcess(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(70); // the parent went before the line above
    });
}

BusDaemon::BusDaemon() : folder_(QDir::tempPath() + QStringLiteral("/brightmere-bus-XXXXXX")) {
    if (!folder_.isValid()) throw std::runtime_error("no folder for the bus");
    // A copy beside its services folder: the configuration names that folder by a relative path.
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    if (!QFile::copy(QStringLiteral(BRIGHTMERE_TEST_SUPPORT_DIR "/test-bus.conf"), config))
        throw std::runtime_error("cannot copy the bus's configuration");
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=") + config,
                          QStringLiteral("--address=unix:dir=") + folder_.path(), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    EndWithThisProcess(daemon_);
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) throw std::runtime_error("dbus-daemon does not start");
    QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired() && daemon_.state() == QProcess::Running) {
        daemon_.waitForReadyRead(100);
        out += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
    if (address_.isEmpty()) throw std::runtime_error("dbus-daemon printed no address");
}

BusDaemon::~BusDaemon() { Stop(daemon_); }

void PrivateBus::StartProcessBus() {
    const QByteArray address = ProcessBus::Instance().Address().toUtf8();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.constData(), 1);
}

PrivateBus::PrivateBus() : address_(ProcessBus::Instance().Address()) {
    StartProcessBus();
    ProcessBus::Instance().Adopt();
}

PrivateBus::~PrivateBus() {
    // Each service gives up its names as it ends, so the next test finds the bus as it was.
    for (auto& s : services_) Stop(*s);
    services_.clear();
}

bool PrivateBus::WaitForName(const QString& busName, int timeoutMs) {
    // A connection of its own, so the test's session connection is not touched,
    // to the process's bus by its address: libdbus reads the bus variables
    // once per process, maybe while a test had pointed them elsewhere.
    static int counter = 0;
    const QString name = QStringLiteral("brightmere-test-probe-%1").arg(++counter);
    bool found = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(ProcessBus::Instance().Address(), name);
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (probe.isConnected() && probe.interface()->isServiceRegistered(busName)) {
                found = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return found;
}

QProcess* PrivateBus::StartService(const QString& program, const QStringList& arguments, const QString& busName) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Nobody reads the service's log: a full pipe would stall it.
    p->setStandardOutputFile(QProcess::nullDevice());
    EndWithThisProcess(*p);
    p->start(program, arguments);
    if (!p->waitForStarted(5000)) throw std::runtime_error("test service does not start");
    if (!WaitForName(busName) || p->state() != QProcess::Running)
        throw std::runtime_error(("test service never owned " + busName).toStdString());
    services_.push_back(std::move(p));
    return services_.back().get();
}

QProcess* PrivateBus::StartTemplate(const QString& templateName, const QString& busName, bool systemBus,
                                    const QString& parameters) {
    QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                     systemBus ? QStringLiteral("--system") : QStringLiteral("--session"), QStringLiteral("--template"),
                     templateName};
    if (!parameters.isEmpty()) args << QStringLiteral("--parameters") << parameters;
    // Debian's interpreter, which has python3-dbusmock, whatever python3 is first on PATH.
    return StartService(QStringLiteral("/usr/bin/python3"), args, busName);
}

} // namespace Brightmere::Test
