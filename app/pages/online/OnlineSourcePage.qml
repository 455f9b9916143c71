import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The page of an online source: its current picture beside (or, when narrow,
// above) its settings; the daily archive adds its market and resolution.
PageBase {
    id: page

    required property OnlineSourceViewModel viewModel
    readonly property bool hasMarket: viewModel.hasMarket
    // Wide while the settings keep at least 320 px beside the preview.
    readonly property bool widePreview: inner.width - previewBox.width >= 320

    onRefreshDataRequested: if (!isClosing) viewModel.Refresh()
    onTelemetryDataRequested: viewModel.SendTelemetryData()
    onBackAnimationRequested: {
        if (isClosing) return
        preview.animate("BackConnectedAnimation")
        viewModel.isShowHistoryButtonEnabled = true
    }
    onClosingStarted: {
        viewModel.SendTelemetryData()
        viewModel.Dispose()
    }

    InnerPageControl {
        id: inner
        anchors.fill: parent
        // The linter knows no QList<QObject*> property type.
        rightPaneItems: page.viewModel.rightPaneItems // qmllint disable type

        GridLayout {
            width: parent.width
            columns: page.widePreview ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            ColumnLayout {
                Layout.row: page.widePreview ? 0 : 1
                Layout.column: 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 12

                InfoBar {
                    objectName: "networkBanner"
                    Layout.fillWidth: true
                    visible: page.viewModel.hasBanner
                    severity: InfoBar.Warning
                    title: page.viewModel.bannerTitle
                    onClosed: page.viewModel.CloseBannerAction()
                }

                SettingControl {
                    objectName: "roamingRow"
                    Layout.fillWidth: true
                    visible: Capabilities.roaming
                    header: Strings.get("SourcePage_Roaming/Header")
                    description: Strings.get("SourcePage_Roaming/Description")
                    headerIcon: "emblem-synchronizing-symbolic"
                    ToggleSwitch {
                        objectName: "switch"
                        checked: page.viewModel.isRoamingEnabled
                        Accessible.name: Strings.get("SourcePage_Roaming/Header")
                        onToggled: {
                            if (!page.isClosing) page.viewModel.isRoamingEnabled = checked
                            checked = Qt.binding(() => page.viewModel.isRoamingEnabled)
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    visible: page.hasMarket
                    header: Strings.get("SourcePage_PictureGroup")

                    SettingControl {
                        objectName: "marketRow"
                        Layout.fillWidth: true
                        header: Strings.get("SourcePage_Market/Header")
                        description: page.viewModel.hasAutoMarketDescription
                                     ? Strings.get("SourcePage_AutoMarketDescription")
                                     : Strings.get("SourcePage_Market/Description")
                        headerIcon: "preferences-desktop-locale-symbolic"
                        RowLayout {
                            spacing: 8
                            BusyRing {
                                objectName: "marketBusy"
                                implicitWidth: 24
                                implicitHeight: 24
                                visible: page.viewModel.isMarketUpdating
                                running: page.viewModel.isMarketUpdating
                                Accessible.name: Strings.get("SourcePage_Updating")
                            }
                            StableComboBox {
                                objectName: "marketBox"
                                enabled: !page.viewModel.isSettingsUpdating
                                // The linter knows no QList<QObject*> property type.
                                model: page.viewModel.regionalSourcesItems // qmllint disable type
                                textRole: "name"
                                Accessible.name: Strings.get("SourcePage_Market/Header")
                                // The linter knows no QList<QObject*> property type.
                                currentIndex: page.viewModel.regionalSourcesItems.indexOf(page.viewModel.selectedRegionalSourceItem) // qmllint disable type
                                onActivated: index => {
                                    if (page.isClosing) return
                                    page.viewModel.selectedRegionalSourceItem = page.viewModel.regionalSourcesItems[index]
                                    currentIndex = Qt.binding(() => page.viewModel.regionalSourcesItems.indexOf(page.viewModel.selectedRegionalSourceItem))
                                }
                            }
                        }
                    }

                    SettingControl {
                        objectName: "resolutionRow"
                        Layout.fillWidth: true
                        header: Strings.get("SourcePage_Resolution/Header")
                        description: Strings.get("SourcePage_Resolution/Description")
                        headerIcon: "video-display-symbolic"
                        RowLayout {
                            spacing: 8
                            BusyRing {
                                objectName: "resolutionBusy"
                                implicitWidth: 24
                                implicitHeight: 24
                                visible: page.viewModel.isResolutionUpdating
                                running: page.viewModel.isResolutionUpdating
                                Accessible.name: Strings.get("SourcePage_Updating")
                            }
                            StableComboBox {
                                objectName: "resolutionBox"
                                enabled: !page.viewModel.isSettingsUpdating
                                // The linter knows no QList<QObject*> property type.
                                model: page.viewModel.pictureFormatItems // qmllint disable type
                                textRole: "name"
                                Accessible.name: Strings.get("SourcePage_Resolution/Header")
                                // The linter knows no QList<QObject*> property type.
                                currentIndex: page.viewModel.pictureFormatItems.indexOf(page.viewModel.selectedPictureFormatItem) // qmllint disable type
                                onActivated: index => {
                                    if (page.isClosing) return
                                    page.viewModel.selectedPictureFormatItem = page.viewModel.pictureFormatItems[index]
                                    currentIndex = Qt.binding(() => page.viewModel.pictureFormatItems.indexOf(page.viewModel.selectedPictureFormatItem))
                                }
                            }
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("SourcePage_SaveGroup")

                    SettingControl {
                        objectName: "autosaveRow"
                        Layout.fillWidth: true
                        header: Strings.get("SourcePage_Autosave/Header")
                        description: Strings.get("SourcePage_Autosave/Description")
                        headerIcon: "document-save-symbolic"
                        ToggleSwitch {
                            objectName: "switch"
                            checked: page.viewModel.isAutosaveImage
                            Accessible.name: Strings.get("SourcePage_Autosave/Header")
                            onToggled: {
                                if (!page.isClosing) page.viewModel.isAutosaveImage = checked
                                checked = Qt.binding(() => page.viewModel.isAutosaveImage)
                            }
                        }
                    }

                    ChooseFolderControl {
                        objectName: "folderChooser"
                        Layout.fillWidth: true
                        visible: page.viewModel.isAutosaveImage
                        folder: page.viewModel.autosaveImagesDirectory
                        onFolderChanged: {
                            if (!page.isClosing && folder !== page.viewModel.autosaveImagesDirectory)
                                page.viewModel.autosaveImagesDirectory = folder
                        }
                    }

                    SettingControl {
                        objectName: "tileRow"
                        Layout.fillWidth: true
                        visible: Capabilities.tiles
                        header: Strings.get("SourcePage_Tile/Header")
                        description: Strings.get("SourcePage_Tile/Description")
                        headerIcon: "view-app-grid-symbolic"
                        ToggleSwitch {
                            objectName: "switch"
                            checked: page.viewModel.isAppTileUseDailyImage
                            Accessible.name: Strings.get("SourcePage_Tile/Header")
                            onToggled: {
                                if (!page.isClosing) page.viewModel.isAppTileUseDailyImage = checked
                                checked = Qt.binding(() => page.viewModel.isAppTileUseDailyImage)
                            }
                        }
                    }

                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("SourcePage_AlertGroup")

                    SettingControl {
                        objectName: "alertRow"
                        Layout.fillWidth: true
                        header: Strings.get("SourcePage_Alert/Header")
                        description: Strings.get("SourcePage_Alert/Description")
                        headerIcon: "preferences-system-notifications-symbolic"
                        ToggleSwitch {
                            objectName: "switch"
                            checked: page.viewModel.isThrowAlertWhenNewImageAvailable
                            Accessible.name: Strings.get("SourcePage_Alert/Header")
                            onToggled: {
                                if (!page.isClosing) page.viewModel.isThrowAlertWhenNewImageAvailable = checked
                                checked = Qt.binding(() => page.viewModel.isThrowAlertWhenNewImageAvailable)
                            }
                        }
                    }


                    SettingControl {
                        objectName: "customTimeRow"
                        Layout.fillWidth: true
                        visible: page.viewModel.isTimeForAlertCustomized
                        enabled: page.viewModel.isThrowAlertWhenNewImageAvailable
                        header: Strings.get("SourcePage_CustomTime/Header")
                        headerIcon: "preferences-system-time-symbolic"
                        TimePicker {
                            objectName: "timePicker"
                            visible: page.viewModel.isTimeForAlertCustomized
                            // The linter knows no QTime value type.
                            hour: page.viewModel.customTimeForAlert.getHours() // qmllint disable type
                            minute: page.viewModel.customTimeForAlert.getMinutes() // qmllint disable type
                            onTimeEdited: {
                                if (page.isClosing) return
                                const t = new Date(page.viewModel.customTimeForAlert)
                                t.setHours(hour, minute, 0, 0)
                                page.viewModel.customTimeForAlert = t
                            }
                        }
                    }

                    SettingControl {
                        objectName: "alertTimeRow"
                        Layout.fillWidth: true
                        enabled: page.viewModel.isThrowAlertWhenNewImageAvailable
                        header: Strings.get("SourcePage_AlertTime/Header")
                        headerIcon: "alarm-symbolic"
                        StableComboBox {
                            objectName: "alertTimeBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.viewModel.timeItems // qmllint disable type
                            textRole: "name"
                            Accessible.name: Strings.get("SourcePage_AlertTime/Header")
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.viewModel.timeItems.indexOf(page.viewModel.selectedTimeItem) // qmllint disable type
                            onActivated: index => {
                                if (page.isClosing) return
                                page.viewModel.selectedTimeItem = page.viewModel.timeItems[index]
                                currentIndex = Qt.binding(() => page.viewModel.timeItems.indexOf(page.viewModel.selectedTimeItem))
                            }
                        }
                    }
                }
            }

            // After the settings in the focus order, beside or above them on screen.
            Item {
                id: previewBox
                Layout.row: 0
                Layout.column: page.widePreview ? 1 : 0
                Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                // As wide as the preview, which takes its size from the display.
                implicitWidth: preview.implicitWidth
                implicitHeight: previewColumn.implicitHeight

                ColumnLayout {
                    id: previewColumn
                    width: parent.width
                    spacing: 8

                    SystemPreviewControl {
                        id: preview
                        objectName: "preview"
                        target: 500 // no target: the source's own current picture
                        mode: page.hasMarket ? 1 : 2
                    }
                    Label {
                        objectName: "dailyCopyright"
                        Layout.fillWidth: true
                        text: page.viewModel.dailyCopyright
                        visible: text.trim().length > 0
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Button {
                            objectName: "creditLink"
                            flat: true
                            text: Strings.get("TargetPage_Credit")
                            visible: page.viewModel.dailyCopyright.trim().length > 0
                                     && String(page.viewModel.dailyCopyrightLink).length > 0
                            Accessible.role: Accessible.Link
                            Accessible.name: text
                            onClicked: Qt.openUrlExternally(page.viewModel.dailyCopyrightLink)
                        }
                        Button {
                            objectName: "openFileLink"
                            flat: true
                            text: Strings.get("TargetPage_OpenSavedCopy")
                            visible: String(page.viewModel.localFilePath).length > 0
                            Accessible.name: text
                            ToolTip.visible: hovered
                            ToolTip.text: Converters.localPath(page.viewModel.localFilePath)
                            onClicked: page.viewModel.openFileInExplorerCommand.execute()
                        }
                        Button {
                            objectName: "viewerLink"
                            flat: true
                            text: Strings.get("SourcePage_OpenViewer")
                            icon.name: "view-fullscreen-symbolic"
                            // Symbolic icons take the text's colour, light or dark.
                            icon.color: palette.buttonText
                            enabled: page.viewModel.isShowHistoryButtonEnabled
                            Accessible.name: text
                            onClicked: page.viewModel.picturePreviewCommand.execute(preview)
                        }
                    }
                }
            }
        }
    }
}
