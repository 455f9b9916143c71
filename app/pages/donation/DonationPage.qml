import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// Small voluntary donations to the maker, and the menu entry's switch.
PageBase {
    id: page
    pageType: "DonationPage"

    property DonationViewModel viewModel: DonationViewModel {}

    onRefreshDataRequested: if (!isClosing) viewModel.Refresh()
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

            Label {
                Layout.fillWidth: true
                text: Strings.get("DonationPage_Explain")
                wrapMode: Text.Wrap
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("DonationPage_Offers")

                Flow {
                    objectName: "offers"
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        // The linter knows no QList<QObject*> property type.
                        model: page.viewModel.donationItems // qmllint disable type
                        delegate: Frame {
                            id: offer
                            required property var modelData
                            objectName: "offer_" + modelData.identifier
                            // An offer that cannot be had here is left out, not shown dead.
                            visible: modelData.isAvailable || modelData.isLoading
                            width: 170
                            height: 170
                            ColumnLayout {
                                anchors.fill: parent
                                spacing: 6
                                // One height for every offer's picture, so the names line up
                                // whatever the size of the cup. The payment page's present has
                                // no glyph in the desktop's fonts: its icon comes from the icon theme.
                                Item {
                                    id: pictureBox
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 64
                                    readonly property bool paymentOffer: offer.modelData.identifier.indexOf("PayPayl") >= 0
                                    Label {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        anchors.bottom: parent.bottom
                                        anchors.bottomMargin: offer.modelData.iconMargin.bottom
                                        visible: !pictureBox.paymentOffer
                                        text: offer.modelData.icon
                                        // The cup is a small glyph in the desktop's fonts.
                                        font.pixelSize: offer.modelData.iconSize * 2.4
                                        Accessible.ignored: true
                                    }
                                    IconImage {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        anchors.bottom: parent.bottom
                                        anchors.bottomMargin: offer.modelData.iconMargin.bottom
                                        visible: pictureBox.paymentOffer
                                        name: "emblem-favorite-symbolic"
                                        color: palette.windowText
                                        sourceSize: Qt.size(offer.modelData.iconSize * 1.6, offer.modelData.iconSize * 1.6)
                                        Accessible.ignored: true
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: offer.modelData.name
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                                Item { Layout.fillHeight: true }
                                Item {
                                    Layout.fillWidth: true
                                    implicitHeight: donate.implicitHeight
                                    PushButton {
                                        id: donate
                                        objectName: "donate"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: Math.min(implicitWidth, parent.width)
                                        text: offer.modelData.price
                                        enabled: offer.modelData.isAvailable
                                        Accessible.name: offer.modelData.name + ": " + text
                                        onClicked: offer.modelData.makeDonationCommand.execute()
                                    }
                                    BusyRing {
                                        anchors.centerIn: parent
                                        implicitWidth: 24
                                        implicitHeight: 24
                                        visible: offer.modelData.isLoading
                                        running: offer.modelData.isLoading
                                    }
                                }
                            }
                        }
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("TargetPage_MoreGroup")
                SettingControl {
                    objectName: "menuRow"
                    Layout.fillWidth: true
                    header: Strings.get("DonationPage_Menu/Header")
                    description: Strings.get("DonationPage_Menu/Description")
                    headerIcon: "open-menu-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.isMenuActivated
                        Accessible.name: Strings.get("DonationPage_Menu/Header")
                        onToggled: {
                            if (!page.isClosing) page.viewModel.isMenuActivated = checked
                            checked = Qt.binding(() => page.viewModel.isMenuActivated)
                        }
                    }
                }
            }
        }
    }
}
