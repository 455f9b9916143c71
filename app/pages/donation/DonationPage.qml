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
                            width: 170
                            height: 170
                            ColumnLayout {
                                anchors.fill: parent
                                spacing: 6
                                // The payment page's present has no glyph in the desktop's
                                // fonts: its icon comes from the icon theme.
                                readonly property bool paymentOffer: offer.modelData.identifier.indexOf("PayPayl") >= 0
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    Layout.bottomMargin: offer.modelData.iconMargin.bottom
                                    visible: !parent.paymentOffer
                                    text: offer.modelData.icon
                                    font.pixelSize: offer.modelData.iconSize * 1.6
                                    Accessible.ignored: true
                                }
                                IconImage {
                                    Layout.alignment: Qt.AlignHCenter
                                    Layout.bottomMargin: offer.modelData.iconMargin.bottom
                                    visible: parent.paymentOffer
                                    name: "emblem-favorite-symbolic"
                                    color: palette.windowText
                                    sourceSize: Qt.size(offer.modelData.iconSize * 1.6, offer.modelData.iconSize * 1.6)
                                    Accessible.ignored: true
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
                                    Button {
                                        id: donate
                                        objectName: "donate"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: Math.min(implicitWidth, parent.width)
                                        text: offer.modelData.price
                                        enabled: offer.modelData.isAvailable
                                        Accessible.name: offer.modelData.name + ": " + text
                                        onClicked: offer.modelData.makeDonationCommand.execute()
                                    }
                                    BusyIndicator {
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
                    Switch {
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
