/*
 * Turns D-Bus property signals, owner changes of the NetworkManager service and Qt's own change
 * reports into one queued status event. Ensure creates a single object that is not deleted, and
 * Start connects the sources, loading the Qt backend when the manager is absent. They all end in
 * ScheduleRaise, which merges bursts through pending_ and leaves running the handlers to Raise.
 */
#include "platform/Network/NetworkMonitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QThread>
#include <exception>

#include "platform/Exception.h"
#include "platform/Network/NetworkInformation.h"
#include "platform/Network/internal/NetworkManagerClient.h"
#include "platform/Network/internal/QtNetworkBackend.h"
#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::Network {

namespace {
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

bool IsStateInterface(const QString& interface) {
    return interface == QLatin1String("org.freedesktop.NetworkManager") ||
           interface == QLatin1String("org.freedesktop.NetworkManager.Connection.Active") ||
           interface == QLatin1String("org.freedesktop.NetworkManager.Device") ||
           interface == QLatin1String("org.freedesktop.ModemManager1.Modem.Modem3gpp");
}
} // namespace

void NetworkMonitor::Ensure() {
    static std::atomic<bool> started{false};
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object the flag stays untouched, so a later call can still start the
    // monitor.
    if (!app || started.load()) return;
    // Two threads may both pass the load above; the exchange lets just one of them create the
    // monitor.
    if (started.exchange(true)) return;
    auto start = [] { (new NetworkMonitor())->Start(); };
    if (QThread::currentThread() == app->thread()) start();
    else QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
}

void NetworkMonitor::Start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    bool managerPresent = false;
    if (bus.isConnected()) {
        const QString manager = QString::fromLatin1(NetworkManagerClient::Service);
        // Any object of the two services: the manager, its devices and active
        // connections, the modems.
        for (const QString& service : {manager, QString::fromLatin1(NetworkManagerClient::ModemService)})
            bus.connect(service, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                        SLOT(OnPropertiesChanged(QDBusMessage)));
        // Watching begins before the registration check below, so a manager that leaves the bus in
        // between is still noticed.
        auto* watcher = new QDBusServiceWatcher(manager, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    if (newOwner.isEmpty()) LoadQtBackend();
                    ScheduleRaise();
                });
        managerPresent = bus.interface()->isServiceRegistered(manager);
    }
    if (!managerPresent) LoadQtBackend();
}

// Can run each time the manager leaves the bus: once a backend is loaded, Load returns at once and
// adds no second set of connections.
void NetworkMonitor::LoadQtBackend() {
    QtNetworkBackend::Load([this] { ScheduleRaise(); });
}

void NetworkMonitor::OnPropertiesChanged(const QDBusMessage& message) {
    // Argument 0 names the interface whose properties changed; a message without arguments yields
    // an empty string, which matches none.
    if (IsStateInterface(message.arguments().value(0).toString())) ScheduleRaise();
}

// A change shows as a burst of property signals: one notification for the burst.
void NetworkMonitor::ScheduleRaise() {
    if (pending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, &NetworkMonitor::Raise, Qt::QueuedConnection);
}

void NetworkMonitor::Raise() {
    // Cleared before the handlers run, so a change that arrives during them queues another Raise.
    // Cleared afterwards, such a change would find the flag set and be lost.
    pending_ = false;
    try {
        NetworkInformation::NetworkStatusChanged().Raise();
    } catch (const Exception& e) {
        qCWarning(Logging::Network, "A network status handler failed: %s", qPrintable(e.Message()));
    } catch (const std::exception& e) {
        qCWarning(Logging::Network, "A network status handler failed: %s", e.what());
    } catch (...) {
        qCWarning(Logging::Network, "A network status handler failed");
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Network
