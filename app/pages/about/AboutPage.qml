import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The program-wide settings and the program's story: version, updates,
// appearance and language, privacy, display, donation, help and links.
PageBase {
    id: page
    pageType: "AboutPage"

    property AboutViewModel viewModel: AboutViewModel {}
    property url logoSource: page.viewModel.AssetSource("Files/Assets/Square44x44Logo.png")

    onRefreshDataRequested: if (!isClosing) viewModel.Refresh()
    onTelemetryDataRequested: viewModel.SendTelemetryData()
    onHighContrastThemeRefreshRequested: logoSource = page.viewModel.AssetSource("Files/Assets/Square44x44Logo.png")
    // A new parameter (a support ticket, the health issues) goes to the model;
    // a way back sets none.
    onParameterChanged: if (!isClosing) viewModel.UpdateView(parameter)
    onClosingStarted: {
        viewModel.SendTelemetryData()
        viewModel.Dispose()
    }

    // The circles keep a visible rim on a dark window too.
    component PrivacyChoice: RadioButton {
        palette.window: WindowTheme.rimSource
    }

    InnerPageControl {
        id: inner
        anchors.fill: parent
        // The linter knows no QList<QObject*> property type.
        rightPaneItems: page.viewModel.rightPaneItems // qmllint disable type

        ColumnLayout {
            width: parent.width
            spacing: 12

            RowLayout {
                spacing: 16
                Image {
                    objectName: "logo"
                    source: page.logoSource
                    // The linter reads Qt.size() as QSizeF, not QSize.
                    sourceSize: Qt.size(64, 64) // qmllint disable type
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    Accessible.ignored: true
                }
                ColumnLayout {
                    spacing: 2
                    Heading {
                        text: "Brightmere"
                        font.pixelSize: 26
                    }
                    RowLayout {
                        spacing: 8
                        Label {
                            objectName: "version"
                            text: Strings.format("AboutPage_Version", [page.viewModel.version])
                            color: palette.placeholderText
                            Accessible.name: text
                        }
                        Rectangle {
                            objectName: "flightBadge"
                            visible: page.viewModel.isPreviewFlight
                            radius: 4
                            color: palette.highlight
                            implicitWidth: badgeText.implicitWidth + 12
                            implicitHeight: badgeText.implicitHeight + 4
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: page.viewModel.audience
                                color: palette.highlightedText
                                font.pixelSize: 11
                            }
                        }
                    }
                    Label {
                        visible: page.viewModel.isPreviewFlight
                        text: Strings.get("AboutPage_PreviewFlight")
                        Accessible.name: text
                    }
                }
            }

            // Shown only where the program has an update road.
            SettingsGroup {
                objectName: "updatesGroup"
                Layout.fillWidth: true
                visible: page.viewModel.isAppUpdateManagementAvailable
                header: Strings.get("AboutPage_UpdatesGroup")
                SettingControl {
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_UpdatesGroup")
                    headerIcon: "software-update-available-symbolic"
                    RowLayout {
                        PushButton {
                            objectName: "checkUpdates"
                            text: Strings.get("AboutPage_CheckUpdates")
                            visible: !page.viewModel.isAppUpdatesAvailable
                            enabled: !page.viewModel.isCheckingUpdates
                            Accessible.name: text
                            onClicked: page.viewModel.checkUpdatesCommand.execute()
                        }
                        PushButton {
                            objectName: "applyUpdates"
                            text: Strings.get("AboutPage_ApplyUpdates")
                            visible: page.viewModel.isAppUpdatesAvailable
                            enabled: !page.viewModel.isApplyingUpdates
                            Accessible.name: text
                            onClicked: page.viewModel.applyUpdatesCommand.execute()
                        }
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("AboutPage_AppearanceGroup")

                SettingControl {
                    objectName: "themeRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_Theme/Header")
                    description: Strings.get("AboutPage_Theme/Description")
                    headerIcon: "applications-graphics-symbolic"
                    StableComboBox {
                        objectName: "themeBox"
                        model: [Strings.get("AboutPage_Theme_Light"), Strings.get("AboutPage_Theme_Dark"),
                                Strings.get("AboutPage_Theme_Default")]
                        Accessible.name: Strings.get("AboutPage_Theme/Header")
                        currentIndex: page.viewModel.selectedAppThemeOption
                        onActivated: index => {
                            if (page.isClosing) return
                            page.viewModel.selectedAppThemeOption = index
                            currentIndex = Qt.binding(() => page.viewModel.selectedAppThemeOption)
                        }
                    }
                }

                SettingControl {
                    objectName: "languageRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_Language/Header")
                    description: Strings.get("AboutPage_Language/Description")
                    headerIcon: "preferences-desktop-locale-symbolic"
                    StableComboBox {
                        objectName: "languageBox"
                        // Bound once: the list is rebuilt in place.
                        // The linter knows no QList<QObject*> property type.
                        Component.onCompleted: model = page.viewModel.appLanguageItems // qmllint disable type
                        textRole: "name"
                        Accessible.name: Strings.get("AboutPage_Language/Header")
                        // The linter knows no QList<QObject*> property type.
                        currentIndex: model ? page.viewModel.appLanguageItems.indexOf(page.viewModel.selectedAppLanguageItem) : -1 // qmllint disable type
                        onActivated: index => {
                            if (page.isClosing) return
                            page.viewModel.selectedAppLanguageItem = page.viewModel.appLanguageItems[index]
                            currentIndex = Qt.binding(() => page.viewModel.appLanguageItems.indexOf(page.viewModel.selectedAppLanguageItem))
                        }
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("AboutPage_PrivacyGroup")

                SettingControl {
                    objectName: "privacyRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_Privacy/Header")
                    description: page.viewModel.isPreviewFlight ? Strings.get("AboutPage_PrivacyPreview")
                                                                : Strings.get("AboutPage_Privacy/Description")
                    headerIcon: "security-medium-symbolic"
                    contentAlignment: ControlEnums.Vertical
                    ColumnLayout {
                        spacing: 0
                        PrivacyChoice {
                            objectName: "privacyDisabled"
                            text: Strings.get("AboutPage_Privacy_Disabled")
                            enabled: !page.viewModel.isPreviewFlight
                            checked: page.viewModel.isTelemetryDisabled
                            Accessible.name: text
                            onToggled: if (!page.isClosing) page.viewModel.isTelemetryDisabled = checked
                        }
                        PrivacyChoice {
                            objectName: "privacyBasic"
                            text: Strings.get("AboutPage_Privacy_Basic")
                            enabled: !page.viewModel.isPreviewFlight
                            checked: page.viewModel.isTelemetryBasicEnabled
                            Accessible.name: text
                            onToggled: if (!page.isClosing) page.viewModel.isTelemetryBasicEnabled = checked
                        }
                        PrivacyChoice {
                            objectName: "privacyFull"
                            text: Strings.get("AboutPage_Privacy_Full")
                            enabled: !page.viewModel.isPreviewFlight
                            checked: page.viewModel.isTelemetryFullEnabled
                            Accessible.name: text
                            onToggled: if (!page.isClosing) page.viewModel.isTelemetryFullEnabled = checked
                        }
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("AboutPage_DisplayGroup")

                SettingControl {
                    objectName: "displayRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_DynamicDisplay/Header")
                    description: Strings.get("AboutPage_DynamicDisplay/Description")
                    headerIcon: "video-display-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.hasDynamicDisplayManagement
                        enabled: !page.viewModel.isDisplayResolutionUpdateInProgress
                        Accessible.name: Strings.get("AboutPage_DynamicDisplay/Header")
                        onToggled: {
                            if (!page.isClosing) page.viewModel.hasDynamicDisplayManagement = checked
                            checked = Qt.binding(() => page.viewModel.hasDynamicDisplayManagement)
                        }
                    }
                }
            }

            SettingsGroup {
                objectName: "donationGroup"
                Layout.fillWidth: true
                visible: Capabilities.purchases
                header: Strings.get("AboutPage_DonationGroup")

                SettingControl {
                    objectName: "donationMenuRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_DonationMenu/Header")
                    description: Strings.get("AboutPage_DonationMenu/Description")
                    headerIcon: "emblem-favorite-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.isDonationMenuActivated
                        Accessible.name: Strings.get("AboutPage_DonationMenu/Header")
                        onToggled: {
                            if (!page.isClosing) page.viewModel.isDonationMenuActivated = checked
                            checked = Qt.binding(() => page.viewModel.isDonationMenuActivated)
                        }
                    }
                }
                SettingControl {
                    objectName: "donateRow"
                    Layout.fillWidth: true
                    visible: page.viewModel.isDonationContentShowed
                    header: Strings.get("AboutPage_DonateExplain")
                    headerIcon: "face-smile-big-symbolic"
                    PushButton {
                        objectName: "donate"
                        text: Strings.get("AboutPage_Donate")
                        Accessible.name: text
                        onClicked: page.viewModel.makeDonationCommand.execute()
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: Strings.get("AboutPage_HelpGroup")

                SettingControl {
                    objectName: "troubleshootingRow"
                    Layout.fillWidth: true
                    header: Strings.get("AboutPage_Troubleshooting/Header")
                    description: Strings.get("AboutPage_Troubleshooting/Description")
                    headerIcon: "dialog-warning-symbolic"
                    PushButton {
                        objectName: "troubleshooting"
                        text: Strings.get("AboutPage_Troubleshooting")
                        Accessible.name: text
                        onClicked: page.viewModel.troubleshootingCommand.execute()
                    }
                }
                SettingControl {
                    objectName: "supportRow"
                    Layout.fillWidth: true
                    visible: Capabilities.supportTickets
                    header: Strings.get("AboutPage_SupportTicket/Header")
                    description: Strings.get("AboutPage_SupportTicket/Description")
                    headerIcon: "mail-send-symbolic"
                    PushButton {
                        objectName: "supportTicket"
                        text: Strings.get("AboutPage_SupportTicket")
                        Accessible.name: text
                        onClicked: page.viewModel.sendFeedbackCommand.execute()
                    }
                }
                SettingControl {
                    objectName: "feedbackRow"
                    Layout.fillWidth: true
                    visible: page.viewModel.isFeedbackEnabled
                    header: Strings.get("AboutPage_FeedbackHub")
                    headerIcon: "user-available-symbolic"
                    PushButton {
                        text: Strings.get("AboutPage_FeedbackHub")
                        Accessible.name: text
                        onClicked: page.viewModel.feedbackCommand.execute()
                    }
                }
            }

            // Links of this build; a link without an address is left out.
            SettingsGroup {
                objectName: "linksGroup"
                Layout.fillWidth: true
                visible: changelogRow.visible || termsRow.visible || previewLink.visible
                header: Strings.get("AboutPage_LinksGroup")

                SettingControl {
                    id: changelogRow
                    objectName: "changelogRow"
                    Layout.fillWidth: true
                    visible: String(page.viewModel.LinkAddress("Changelog")).length > 0
                    isClickEnabled: true
                    header: Strings.get("AboutPage_Changelog/Header")
                    description: Strings.get("AboutPage_Changelog/Description")
                    headerIcon: "document-open-recent-symbolic"
                    onClicked: page.viewModel.OpenLink("Changelog")
                }
                SettingControl {
                    id: termsRow
                    objectName: "termsRow"
                    Layout.fillWidth: true
                    visible: String(page.viewModel.LinkAddress("TermsOfUse")).length > 0
                    isClickEnabled: true
                    header: Strings.get("AboutPage_TermsOfUse/Header")
                    description: Strings.get("AboutPage_TermsOfUse/Description")
                    headerIcon: "text-x-generic-symbolic"
                    onClicked: page.viewModel.OpenLink("TermsOfUse")
                }
                Button {
                    id: previewLink
                    objectName: "previewLink"
                    flat: true
                    visible: String(page.viewModel.LinkAddress("Preview")).length > 0
                    text: Strings.get("AboutPage_Preview")
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    onClicked: page.viewModel.OpenLink("Preview")
                }
            }
        }
    }
}
