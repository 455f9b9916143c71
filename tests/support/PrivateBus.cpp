#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdlib>
#include <stdexcept>

namespace Brightmere::Test {

PrivateBus::PrivateBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")});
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
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8().constData(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8().constData(), 1);
}

PrivateBus::~PrivateBus() {
    for (auto& s : services_) {
        s->terminate();
        if (!s->waitForFinished(3000)) s->kill(), s->waitForFinished(1000);
    }
    services_.clear();
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) daemon_.kill(), daemon_.waitForFinished(1000);
}

bool PrivateBus::WaitForName(const QString& busName, int timeoutMs) {
    // A connection of its own, so the test's session connection is not touched.
    static int counter = 0;
    const QString name = QStringLiteral("brightmere-test-probe-%1").arg(++counter);
    bool found = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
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
