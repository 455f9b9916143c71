#pragma once
#include <QDBusMessage>
#include <QObject>
#include <atomic>

namespace Quorvel::BrightmereApp::Platform::Network {

// Watches the network services on the main thread and raises
// NetworkInformation::NetworkStatusChanged. Lives as long as the process.
class NetworkMonitor : public QObject {
    Q_OBJECT
public:
    // Starts the monitor once a QCoreApplication exists (on its thread; from
    // another thread the start is queued there).
    static void Ensure();

private Q_SLOTS:
    void OnPropertiesChanged(const QDBusMessage& message);

private:
    NetworkMonitor() = default;
    void Start();
    void LoadQtBackend();
    void ScheduleRaise();
    void Raise();

    std::atomic<bool> pending_{false};
};

} // namespace Quorvel::BrightmereApp::Platform::Network
