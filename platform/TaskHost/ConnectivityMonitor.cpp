/*
 * Keeps one flag for internet access in step with NetworkManager over the system bus and emits a
 * signal when it flips. The bus signals serve only as a prompt: each relevant one leads to Read,
 * which fetches the full state and hands the verdict to Apply, the one place that changes the
 * flag. The flag starts as true, so a first read that finds internet emits nothing.
 */
#include "platform/TaskHost/ConnectivityMonitor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

#include "platform/Network/internal/NetworkManagerClient.h"

Q_LOGGING_CATEGORY(lcTaskHostNetwork, "brightmere.platform.taskhost.network")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

ConnectivityMonitor::ConnectivityMonitor(QDBusConnection system, QObject* parent)
    : QObject(parent), system_(std::move(system)) {}

// Connect receivers to this object's signals before calling this, since the first Read may already
// emit InternetLost.
void ConnectivityMonitor::Start() {
    // Without a bus nothing is subscribed and the flag keeps its initial true.
    if (!system_.isConnected()) return;
    const QString service = QLatin1String(Network::NetworkManagerClient::Service);
    // Subscribing comes before the first Read, so a change that falls between the two is still
    // delivered.
    system_.connect(service, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(OnProperties(QString, QVariantMap, QStringList)));
    system_.connect(service, kPath, kManager, QStringLiteral("StateChanged"), this, SLOT(OnStateChanged(uint)));
    Read();
    qCInfo(lcTaskHostNetwork) << "internet available" << available_;
}

void ConnectivityMonitor::Read() {
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(Network::NetworkManagerClient::Service), kPath,
                                                      kProperties, QStringLiteral("GetAll"));
    get << kManager;
    // Blocks the calling thread for up to 5 seconds, on each relevant bus signal as well as at the
    // start.
    const QDBusMessage r = system_.call(get, QDBus::Block, 5000);
    // An error reply or a timeout lands here too, so a failed read after a loss reports the
    // internet as back.
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
        Apply(true); // no NetworkManager: nothing says the internet is missing
        return;
    }
    // The reply's property map arrives still marshalled in a QDBusArgument and has to be unpacked
    // by the cast.
    const QVariantMap manager = qdbus_cast<QVariantMap>(r.arguments().first().value<QDBusArgument>());
    // With its connectivity checks off, the global state is all it knows.
    Apply(Network::NetworkManagerClient::LevelFrom(manager.value(QStringLiteral("State")).toUInt(),
                                                   manager.value(QStringLiteral("Connectivity")).toUInt()) ==
          Network::NetworkConnectivityLevel::InternetAccess);
}

void ConnectivityMonitor::OnProperties(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != kManager) return;
    // The level depends on both properties and the signal may carry just one, so both are read
    // again instead of being taken from the changed map.
    if (changed.contains(QStringLiteral("Connectivity")) || changed.contains(QStringLiteral("State"))) Read();
}

// One change may be announced by this signal and by PropertiesChanged; the second Read then finds
// the same answer and Apply stays silent.
void ConnectivityMonitor::OnStateChanged(uint) { Read(); }

void ConnectivityMonitor::Apply(bool available) {
    if (available == available_) return;
    // Stored before the signals go out, so a slot that asks InternetAvailable sees the new value.
    available_ = available;
    qCInfo(lcTaskHostNetwork) << "internet available" << available_;
    if (available_) Q_EMIT InternetBecameAvailable();
    else Q_EMIT InternetLost();
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
