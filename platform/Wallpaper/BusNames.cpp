/*
 * Asks the session bus about a service name, first among the running services and then among those
 * the bus can start.
 */
#include "platform/Wallpaper/BusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

bool IsServiceAvailable(const QString& service) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (bus.interface()->isServiceRegistered(service).value()) return true;
    // A service that is not running still counts when listed here, since a call to it makes the
    // bus start it.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
