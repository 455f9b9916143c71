/*
 * Declares the network page's model, whose properties pair a cached field with a setter that also
 * writes the settings container. QML reads the fields through the getters and learns of changes
 * through the signals, while the base class supplies the connection state and the banner. The page
 * calls Refresh to read stored values again and Dispose when it is done; the destructor disposes
 * too.
 */
#pragma once
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/RelayCommand.h"
#include "app/pages/BaseNetworkViewModel.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The network page: may pictures be downloaded over metered and over cellular
// connections, and do the network settings roam.
class NetworkViewModel : public Quorvel::BrightmereApp::ViewModels::BaseNetworkViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCellularConnectivity READ HasCellularConnectivity NOTIFY hasCellularConnectivityChanged)
    Q_PROPERTY(bool isRoamingEnabled READ IsRoamingEnabled WRITE SetIsRoamingEnabled NOTIFY isRoamingEnabledChanged)
    Q_PROPERTY(bool doNotUseCellularConnection READ DoNotUseCellularConnection WRITE SetDoNotUseCellularConnection
                   NOTIFY doNotUseCellularConnectionChanged)
    Q_PROPERTY(bool doNotUseMeteredConnection READ DoNotUseMeteredConnection WRITE SetDoNotUseMeteredConnection
                   NOTIFY doNotUseMeteredConnectionChanged)
    Q_PROPERTY(QList<QObject*> rightPaneItems READ RightPaneItems CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openSystemSettingCommand READ OpenSystemSettingCommand CONSTANT)
public:
    explicit NetworkViewModel(QObject* parent = nullptr);
    ~NetworkViewModel() override;

    bool HasCellularConnectivity() const { return hasCellularConnectivity_; }
    // Changes the shown state only: this value describes the device and has no stored setting
    // behind it. Refresh asks the device again.
    void SetHasCellularConnectivity(bool value) { SetProperty(hasCellularConnectivity_, value, "hasCellularConnectivity"); }
    bool IsRoamingEnabled() const { return isRoamingEnabled_; }
    void SetIsRoamingEnabled(bool value);
    bool DoNotUseCellularConnection() const { return doNotUseCellularConnection_; }
    void SetDoNotUseCellularConnection(bool value);
    bool DoNotUseMeteredConnection() const { return doNotUseMeteredConnection_; }
    void SetDoNotUseMeteredConnection(bool value);
    QList<QObject*> RightPaneItems() const { return rightPaneItems_; }
    // Constant for this page: the answer does not depend on the two limits chosen here.
    bool IsNotLimitedConnectionRequired() const override { return true; }
    // Opens the desktop's network settings panel ("SystemNetworkSettings").
    Infrastructure::RelayCommand* OpenSystemSettingCommand();

    Q_INVOKABLE void Refresh();
    // May be called more than once; calls after the first do nothing.
    Q_INVOKABLE void Dispose();
    // Sends the usage snapshot of the network settings.
    Q_INVOKABLE static void SendTelemetryData();

Q_SIGNALS:
    void hasCellularConnectivityChanged();
    void isRoamingEnabledChanged();
    void doNotUseCellularConnectionChanged();
    void doNotUseMeteredConnectionChanged();

private:
    bool hasCellularConnectivity_ = false;
    // This and the next two fields mirror stored settings, and the constructor overwrites the
    // defaults given here.
    bool isRoamingEnabled_ = false;
    bool doNotUseCellularConnection_ = false;
    bool doNotUseMeteredConnection_ = false;
    QList<QObject*> rightPaneItems_;
    // Null until the getter is first called, then the same pointer from there on, as the CONSTANT
    // property requires.
    Infrastructure::RelayCommand* openSystemSettingCommand_ = nullptr;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::ViewModels
