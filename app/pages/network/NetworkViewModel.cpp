/*
 * Shows the stored network options together with the device's cellular state, and writes changes
 * back to the network settings container. The constructor copies the stored values into fields;
 * after that the setters update field and container together, and Refresh reads the container
 * again and passes the values through those setters. Changes to the two connection limits also
 * refresh the base class, which keeps the banner.
 */
#include "app/pages/network/NetworkViewModel.h"

#include "app/pages/PageHelpers.h"
#include "app/pages/RightPaneLinks.h"
#include "data/Settings.h"

namespace Quorvel::BrightmereApp::ViewModels {

namespace {
Data::Containers::INetworkSettingsContainer* Container() { return Data::Settings::NetworkSettingsContainer(); }
} // namespace

NetworkViewModel::NetworkViewModel(QObject* parent) {
    setParent(parent);
    hasCellularConnectivity_ = Core::Device::HasWwanConnection();
    // Filled directly, so that loading the page neither notifies nor writes anything back.
    isRoamingEnabled_ = Container()->IsRoamingEnabled();
    doNotUseCellularConnection_ = Container()->DoNotUseCellularConnection();
    doNotUseMeteredConnection_ = Container()->DoNotUseMeteredConnection();
    rightPaneItems_ = Pages::RightPaneLinks::FrequentlyAskedQuestions(QString(), this);
}

NetworkViewModel::~NetworkViewModel() { Dispose(); }

void NetworkViewModel::SetIsRoamingEnabled(bool value) {
    SetProperty(isRoamingEnabled_, value, "isRoamingEnabled");
    // Moves the container only when the choice differs from the stored one.
    Container()->SwitchContextualDataContainer(value);
}

void NetworkViewModel::SetDoNotUseCellularConnection(bool value) {
    // An unchanged value stops here, so Refresh can pass stored values through this setter without
    // a needless write or an extra base refresh.
    if (!SetProperty(doNotUseCellularConnection_, value, "doNotUseCellularConnection")) return;
    Container()->SetDoNotUseCellularConnection(value);
    // The banner follows the new rule at once, not only at the next network change.
    BaseNetworkViewModel::Refresh();
}

void NetworkViewModel::SetDoNotUseMeteredConnection(bool value) {
    if (!SetProperty(doNotUseMeteredConnection_, value, "doNotUseMeteredConnection")) return;
    Container()->SetDoNotUseMeteredConnection(value);
    BaseNetworkViewModel::Refresh();
}

void NetworkViewModel::Refresh() {
    // The roaming choice is settled before the other options are read, since it decides which
    // container they come from.
    SetProperty(isRoamingEnabled_, Container()->IsRoamingEnabled(), "isRoamingEnabled");
    Container()->SwitchContextualDataContainer(isRoamingEnabled_);
    SetHasCellularConnectivity(Core::Device::HasWwanConnection());
    SetDoNotUseCellularConnection(Container()->DoNotUseCellularConnection());
    SetDoNotUseMeteredConnection(Container()->DoNotUseMeteredConnection());
    // Runs even when no option changed, as the connection itself may have.
    BaseNetworkViewModel::Refresh();
}

void NetworkViewModel::Dispose() {
    if (disposed_) return;
    // The base is shut down first. The flag makes the destructor's call harmless after an explicit
    // Dispose.
    BaseNetworkViewModel::Dispose();
    disposed_ = true;
}

Infrastructure::RelayCommand* NetworkViewModel::OpenSystemSettingCommand() {
    if (!openSystemSettingCommand_) openSystemSettingCommand_ = Pages::NewOpenSystemSettingCommand(this);
    return openSystemSettingCommand_;
}

void NetworkViewModel::SendTelemetryData() { Container()->SendTelemetryData(); }

} // namespace Quorvel::BrightmereApp::ViewModels
