import QtQuick
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// Downloads over metered and cellular connections, and roaming of these settings.
PageBase {
    id: page
    pageType: "NetworkPage"

    property NetworkViewModel viewModel: NetworkViewModel {}

    onRefreshDataRequested: viewModel.Refresh()
    onTelemetryDataRequested: viewModel.SendTelemetryData()
    onClosingStarted: {
        viewModel.SendTelemetryData()
        viewModel.Dispose()
    }

    InnerPageControl {
        anchors.fill: parent
        // The linter knows no QList<QObject*> property type.
        rightPaneItems: page.viewModel.rightPaneItems // qmllint disable type

        ColumnLayout {
            width: parent.width
            spacing: 12

            InfoBar {
                objectName: "networkBanner"
                Layout.fillWidth: true
                visible: page.viewModel.hasBanner
                severity: InfoBar.Warning
                title: page.viewModel.bannerTitle
                onClosed: page.viewModel.CloseBannerAction()
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("NetworkPage_Downloads")

                SettingControl {
                    objectName: "meteredRow"
                    Layout.fillWidth: true
                    header: Strings.get("NetworkPage_Metered/Header")
                    description: Strings.get("NetworkPage_Metered/Description")
                    headerIcon: "network-cellular-signal-good-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.doNotUseMeteredConnection
                        onToggled: {
                            if (!page.isClosing) page.viewModel.doNotUseMeteredConnection = checked
                            // Shows what the view model kept, also when it refused the change.
                            checked = Qt.binding(() => page.viewModel.doNotUseMeteredConnection)
                        }
                    }
                }

                SettingControl {
                    objectName: "cellularRow"
                    Layout.fillWidth: true
                    // Bound once: a modem added later shows when the page opens again.
                    Component.onCompleted: visible = page.viewModel.hasCellularConnectivity
                    header: Strings.get("NetworkPage_Cellular/Header")
                    description: Strings.get("NetworkPage_Cellular/Description")
                    headerIcon: "network-cellular-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.doNotUseCellularConnection
                        onToggled: {
                            if (!page.isClosing) page.viewModel.doNotUseCellularConnection = checked
                            checked = Qt.binding(() => page.viewModel.doNotUseCellularConnection)
                        }
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("TargetPage_MoreGroup")

                // The desktop's own network settings: its panel, or a message where it has none.
                SettingControl {
                    objectName: "systemSettingsRow_SystemNetworkSettings"
                    Layout.fillWidth: true
                    isClickEnabled: true
                    header: Strings.get("NetworkPage_SystemNetwork/Header")
                    headerIcon: "network-wired-symbolic"
                    onClicked: page.viewModel.openSystemSettingCommand.execute("SystemNetworkSettings")
                }

                SettingControl {
                    objectName: "roamingRow"
                    Layout.fillWidth: true
                    visible: Capabilities.roaming
                    header: Strings.get("NetworkPage_Roaming/Header")
                    description: Strings.get("NetworkPage_Roaming/Description")
                    headerIcon: "emblem-synchronizing-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.isRoamingEnabled
                        onToggled: {
                            if (!page.isClosing) page.viewModel.isRoamingEnabled = checked
                            checked = Qt.binding(() => page.viewModel.isRoamingEnabled)
                        }
                    }
                }
            }
        }
    }
}
