import QtQuick
import QtQuick.Controls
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

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Label {
                Layout.fillWidth: true
                Layout.margins: 24
                Layout.bottomMargin: 0
                text: Strings.get("NetworkPage/Title")
                font.pixelSize: 26
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Frame {
                id: banner
                objectName: "networkBanner"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                visible: page.viewModel.hasBanner
                Accessible.role: Accessible.AlertMessage
                Accessible.name: page.viewModel.bannerTitle
                RowLayout {
                    anchors.fill: parent
                    Label {
                        Layout.fillWidth: true
                        text: page.viewModel.bannerTitle
                        wrapMode: Text.Wrap
                    }
                    ToolButton {
                        icon.name: "window-close-symbolic"
                        Accessible.name: Strings.get("InfoBar_Close")
                        onClicked: page.viewModel.CloseBannerAction()
                    }
                }
            }

            NetworkSwitchRow {
                objectName: "meteredRow"
                header: Strings.get("NetworkPage_Metered/Header")
                description: Strings.get("NetworkPage_Metered/Description")
                checked: page.viewModel.doNotUseMeteredConnection
                onToggled: value => { if (!page.isClosing) page.viewModel.doNotUseMeteredConnection = value }
            }

            NetworkSwitchRow {
                objectName: "cellularRow"
                // Bound once: a modem added later shows when the page opens again.
                Component.onCompleted: visible = page.viewModel.hasCellularConnectivity
                header: Strings.get("NetworkPage_Cellular/Header")
                description: Strings.get("NetworkPage_Cellular/Description")
                checked: page.viewModel.doNotUseCellularConnection
                onToggled: value => { if (!page.isClosing) page.viewModel.doNotUseCellularConnection = value }
            }

            NetworkSwitchRow {
                objectName: "roamingRow"
                header: Strings.get("NetworkPage_Roaming/Header")
                description: Strings.get("NetworkPage_Roaming/Description")
                checked: page.viewModel.isRoamingEnabled
                onToggled: value => { if (!page.isClosing) page.viewModel.isRoamingEnabled = value }
            }
        }
    }
}
