#pragma once
#include <QObject>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Services {

// What the window can offer on this system, and the one place that knows
// why not. A page or the menu leaves out what cannot work here rather than
// showing it dead; the settings behind stay stored as they are.
class WindowCapabilities : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Capabilities)
    QML_SINGLETON
    Q_PROPERTY(bool tiles READ Tiles CONSTANT)
    Q_PROPERTY(bool roaming READ Roaming CONSTANT)
    Q_PROPERTY(bool supportTickets READ SupportTickets CONSTANT)
    Q_PROPERTY(bool purchases READ Purchases CONSTANT)
public:
    explicit WindowCapabilities(QObject* parent = nullptr) : QObject(parent) {}

    // Linux desktops show no live tiles: a tile's picture reaches no one.
    static bool Tiles() { return false; }
    // Nothing syncs the roaming store between machines.
    static bool Roaming() { return false; }
    // Tickets go to the maker's server, which a build may leave out.
    static bool SupportTickets();
    // There is no Store here; a donation works only through a payment page the build names.
    static bool Purchases();
    // A test stands in for the build's payment page; none goes back to the build's.
    static void OverridePurchases(std::optional<bool> canBuy);
};

} // namespace Quorvel::BrightmereApp::Services
