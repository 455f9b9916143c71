#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/Health/HealthEngine.h"
#include "tests/support/NetworkManagerMock.h"

// The machine the real health checks look at: NetworkManager on the run's
// private bus (offline at first, or wired), the Bing archive in use and
// reachable exactly while the network is up.
class HealthCheckServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    ~HealthCheckServices() override;

    // Installs the program's own checks and starts the network offline.
    Q_INVOKABLE void start();
    Q_INVOKABLE void offline();
    Q_INVOKABLE void wired();
    // Wired, but on a metered connection: usable, and limited.
    Q_INVOKABLE void metered();
    // Whether the program sees a usable internet connection now.
    Q_INVOKABLE bool networkAvailable() const;
    // Runs the checks once, as the window does when the network changes.
    Q_INVOKABLE void checkNow();
    // The state the health engine last announced for the network rule
    // (HealthState's number; -1 before any since start()).
    Q_INVOKABLE int lastNetworkState() const;
    // How many network results it announced since start().
    Q_INVOKABLE int networkResults() const;

private:
    std::unique_ptr<Brightmere::Test::NetworkManagerMock> network_;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::Health::RuleHealthStateChangeEventArgs&>::Subscription
        announcements_;
};
