#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace Brightmere::Test {

class PrivateBus;

// NetworkManager on a PrivateBus (python3-dbusmock's networkmanager template),
// driven through the states a laptop goes through. The manager has the
// PrimaryConnection and Metered properties of current releases unless asked
// to look like an old release. Starts offline.
class NetworkManagerMock {
public:
    // NMMetered
    static constexpr quint32 MeteredUnknown = 0, MeteredYes = 1, MeteredNo = 2, MeteredGuessYes = 3, MeteredGuessNo = 4;
    // NMState and NMConnectivityState
    static constexpr quint32 StateDisconnected = 20, StateConnecting = 40, StateLocal = 50, StateSite = 60,
                             StateGlobal = 70;
    static constexpr quint32 ConnectivityUnknown = 0, ConnectivityNone = 1, ConnectivityPortal = 2,
                             ConnectivityLimited = 3, ConnectivityFull = 4;

    explicit NetworkManagerMock(PrivateBus& bus, bool currentRelease = true);

    void Offline();
    void Wired(quint32 metered = MeteredNo);
    void WiFi(const QString& ssid, quint8 strength, quint32 metered = MeteredNo);
    // A gsm connection on a modem; `modem` is its ModemManager object, if any.
    void Cellular(quint32 metered = MeteredGuessYes, const QString& modem = {});

    void SetGlobal(quint32 state, quint32 connectivity);
    void SetMetered(quint32 metered);
    void SetPrimaryConnection(const QString& path);
    // A saved connection that is not in use; returns its object path.
    QString SaveConnection(const QString& id, const QString& type);
    QString ActiveConnection() const { return active_; }

    // ModemManager with one modem in a 3GPP registration state; returns its path.
    QString StartModem(quint32 registrationState);
    void SetModemRegistration(quint32 registrationState);

private:
    QVariant Mock(const QString& path, const QString& method, const QVariantList& arguments);
    void SetProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    void Deactivate();
    QString Activate(const QString& device, const QString& connection, const QString& specific);

    PrivateBus& bus_;
    bool currentRelease_;
    int counter_ = 0;
    QString ethernet_, wifi_, wwan_, wiredConnection_, cellularConnection_;
    QString active_, activeDevice_;
    QString modem_;
};

} // namespace Brightmere::Test
