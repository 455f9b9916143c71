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
#include <cstdlib>
#include <stdexcept>

namespace Brightmere::Test {

namespace {

// The one dbus-daemon of the test process. libdbus reads the bus addresses
// once and Qt keeps its session and system connections for the life of the
// process, so every PrivateBus of one process stands on the same daemon: a
// second daemon would be one the process itself can never reach. Each
// PrivateBus hands the daemon the environment of its test (what the services
// the bus starts run with) and points the daemon's own service folder at the
// test's "dbus-1/services" data folder. The daemon ends with the process.
class ProcessBus {
public:
    static ProcessBus& Instance() {
        static ProcessBus bus;
        return bus;
    }
    ~ProcessBus() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) daemon_.kill(), daemon_.waitForFinished(1000);
    }

    // The daemon's address, started if it is not running. A test program
    // started by a test (a second process of it) stays on its parent's bus.
    QString Address() {
        if (inherited_ || (daemon_.state() == QProcess::Running && !address_.isEmpty())) return address_;
        if (const QString parent = qEnvironmentVariable(kParentBus); !parent.isEmpty() && address_.isEmpty()) {
            inherited_ = true;
            address_ = parent;
            return address_;
        }
        folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brightmere-bus-XXXXXX"));
        if (!folder_->isValid()) throw std::runtime_error("no folder for the bus's configuration");
        QFile config(folder_->filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the bus's configuration");
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig>\n"
                                    "  <include>/usr/share/dbus-1/session.conf</include>\n"
                                    "  <servicedir>%1</servicedir>\n"
                                    "</busconfig>\n")
                         .arg(ServiceLink().toHtmlEscaped())
                         .toUtf8());
        config.close();
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        daemon_.start();
        if (!daemon_.waitForStarted(5000)) throw std::runtime_error("dbus-daemon does not start");
        QDeadlineTimer deadline(10000);
        QByteArray out;
        while (!out.contains('\n') && !deadline.hasExpired()) {
            daemon_.waitForReadyRead(100);
            out += daemon_.readAllStandardOutput();
        }
        address_ = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
        if (address_.isEmpty()) throw std::runtime_error("dbus-daemon printed no address");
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
    QString ServiceLink() const { return folder_->filePath(QStringLiteral("services")); }

    std::unique_ptr<QTemporaryDir> folder_; // made with the daemon: a second process of a test has none
    static constexpr const char* kParentBus = "BRIGHTMERE_TEST_PROCESS_BUS";
    QProcess daemon_;
    QString address_;
    bool inherited_ = false;
};

} // namespace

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
    for (auto& s : services_) {
        s->terminate();
        if (!s->waitForFinished(3000)) s->kill(), s->waitForFinished(1000);
    }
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
