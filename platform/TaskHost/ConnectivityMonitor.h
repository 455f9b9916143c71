#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// Whether the internet is there, as NetworkManager tells it (full
// connectivity, or a global connection where it does not check). Without
// NetworkManager the internet counts as there.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityMonitor(QDBusConnection system, QObject* parent = nullptr);
    void Start();
    bool InternetAvailable() const { return available_; }

Q_SIGNALS:
    void InternetBecameAvailable();
    void InternetLost();

private Q_SLOTS:
    void OnProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void OnStateChanged(uint state);

private:
    void Read();
    void Apply(bool available);

    QDBusConnection system_;
    bool available_ = true;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
