import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The desktop-background and the lock-screen page: where the picture comes
// from, how it is fitted, when it changes, a pause, and the preview beside
// (or, when narrow, above) the settings.
PageBase {
    id: page

    // The target's view model (BackgroundViewModel or LockscreenViewModel).
    required property TargetViewModel viewModel
    readonly property bool isLockscreen: viewModel.target === 2
    // Wide while the settings keep at least 320 px beside the preview.
    readonly property bool widePreview: inner.width - previewBox.width >= 320
    // In high contrast the lock screen shows no picture: its picture settings hide.
    readonly property bool pictureSettingsShown: !(isLockscreen && viewModel.isHighContrastEnabled)
    // This desktop shows no lock-screen picture of its own: nothing applies now.
    readonly property bool targetNotShown: isLockscreen && viewModel.targetNotShownReason.length > 0

    onRefreshDataRequested: viewModel.Refresh()
    onTelemetryDataRequested: viewModel.SendTelemetryData()
    onHighContrastThemeRefreshRequested: if (isLockscreen) viewModel.isHighContrastEnabled = WindowTheme.highContrast
    onBackAnimationRequested: {
        preview.animate("BackConnectedAnimation")
        viewModel.isShowHistoryButtonEnabled = true
    }
    onClosingStarted: {
        viewModel.SendTelemetryData()
        viewModel.Dispose()
    }

    // The options that pause from now, and those that add to a running pause.
    readonly property var pauseFromNow: [1, 2, 3, 4, 5, 100, 101, 102, 200, 201, 202]
    readonly property var pauseMore: [300, 301, 302, 303, 304, 400, 401, 402, 500, 501, 502, 999]
    readonly property var pauseChoices: viewModel.isPauseActionAvailable ? pauseFromNow : pauseMore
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

            // The preview comes first when narrow, beside the settings when wide.
            Item {
                id: previewBox
                Layout.row: 0
                Layout.column: page.widePreview ? 1 : 0
                Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                // As wide as the preview, which takes its size from the display.
                implicitWidth: preview.implicitWidth
                implicitHeight: previewColumn.implicitHeight
                visible: page.isLockscreen ? page.viewModel.hasSystemPreview : !page.viewModel.isSystemOptionSelected

                ColumnLayout {
                    id: previewColumn
                    width: parent.width
                    spacing: 8

                    SystemPreviewControl {
                        id: preview
                        objectName: "preview"
                        target: page.viewModel.target
                        mode: page.viewModel.previewMode
                    }

                    // The shown picture's credit and its saved copy.
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: page.viewModel.arePictureDetailsAvailable
                        spacing: 4
                        Label {
                            objectName: "dailyCopyright"
                            Layout.fillWidth: true
                            text: page.viewModel.dailyCopyright
                            visible: text.trim().length > 0
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                        }
                        // Wrapped under each other where the column is too narrow for all three.
                        Flow {
                            objectName: "pictureLinks"
                            Layout.fillWidth: true
                            spacing: 8
                            Button {
                                objectName: "historyButton"
                                flat: true
                                text: Strings.get("TargetPage_History")
                                // An icon marks the flat button as one, beside the credit.
                                icon.name: "document-open-recent-symbolic"
                                // Symbolic icons take the text's colour, light or dark.
                                icon.color: palette.buttonText
                                enabled: page.viewModel.isShowHistoryButtonEnabled
                                Accessible.name: text
                                onClicked: page.viewModel.showHistoryCommand.execute(preview)
                            }
                            Button {
                                flat: true
                                text: Strings.get("TargetPage_Credit")
                                visible: String(page.viewModel.dailyCopyrightLink).length > 0
                                Accessible.role: Accessible.Link
                                Accessible.name: text
                                onClicked: Qt.openUrlExternally(page.viewModel.dailyCopyrightLink)
                            }
                            Button {
                                objectName: "openSavedCopy"
                                flat: true
                                text: Strings.get("TargetPage_OpenSavedCopy")
                                visible: String(page.viewModel.localFilePath).length > 0
                                Accessible.name: text
                                ToolTip.visible: hovered
                                ToolTip.text: Converters.localPath(page.viewModel.localFilePath)
                                onClicked: page.viewModel.openFileInExplorerCommand.execute()
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: page.viewModel.areLocalPictureDetailsAvailable
                        spacing: 4
                        // The picture's own description (its title, its caption).
                        Label {
                            objectName: "localDescription"
                            Layout.fillWidth: true
                            text: page.viewModel.dailyCopyright
                            visible: text.trim().length > 0
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                        }
                        Button {
                            flat: true
                            objectName: "localFileName"
                            text: page.viewModel.localFileName
                            visible: text.trim().length > 0
                            icon.name: "folder-open-symbolic"
                            icon.color: palette.buttonText
                            Accessible.name: Strings.format("TargetPage_ShowFile", [text])
                            ToolTip.visible: hovered
                            ToolTip.text: Converters.localPath(page.viewModel.localFilePath)
                            onClicked: page.viewModel.openFileInExplorerCommand.execute()
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.row: page.widePreview ? 0 : 1
                Layout.column: 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 12

                // A desktop that shows no lock-screen picture of its own says so here.
                InfoBar {
                    objectName: "notShownBar"
                    Layout.fillWidth: true
                    visible: page.targetNotShown
                    isClosable: false
                    severity: InfoBar.Warning
                    title: Strings.get("TargetPage_LockscreenNotShown")
                }
                InfoBar {
                    objectName: "highContrastBar"
                    Layout.fillWidth: true
                    visible: page.isLockscreen && page.viewModel.isHighContrastEnabled
                    isClosable: false
                    title: Strings.get("TargetPage_HighContrast")
                }
                InfoBar {
                    objectName: "networkBanner"
                    Layout.fillWidth: true
                    visible: page.viewModel.hasBanner
                    severity: InfoBar.Warning
                    title: page.viewModel.bannerTitle
                    onClosed: page.viewModel.CloseBannerAction()
                }
                InfoBar {
                    objectName: "actionFailureBar"
                    Layout.fillWidth: true
                    visible: page.viewModel.actionFailure.length > 0
                    severity: InfoBar.Error
                    title: page.viewModel.actionFailure
                    onClosed: page.viewModel.ClearActionFailure()
                }

                SettingsGroup {
                    objectName: "pictureGroup"
                    Layout.fillWidth: true
                    visible: page.pictureSettingsShown
                    header: Strings.get("TargetPage_PictureGroup")

                    SettingControl {
                        objectName: "sourceRow"
                        Layout.fillWidth: true
                        header: Strings.get("TargetPage_Source/Header")
                        description: Strings.get("TargetPage_Source/Description")
                        headerIcon: "preferences-desktop-wallpaper-symbolic"
                        StableComboBox {
                            id: sourceBox
                            objectName: "sourceBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.viewModel.sourceItems // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.viewModel.sourceItems.indexOf(page.viewModel.selectedSourceItem) // qmllint disable type
                            onActivated: index => {
                                if (page.isClosing) return
                                page.viewModel.selectedSourceItem = page.viewModel.sourceItems[index]
                                // Show what the view model kept.
                                currentIndex = Qt.binding(() => page.viewModel.sourceItems.indexOf(page.viewModel.selectedSourceItem))
                            }
                        }
                    }

                    // With the desktop's own choice nothing here applies: it says so.
                    Label {
                        objectName: "systemSourceNote"
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        visible: page.viewModel.isSystemOptionSelected
                        text: page.isLockscreen ? Strings.get("TargetPage_SystemSource/Lockscreen")
                                                : Strings.get("TargetPage_SystemSource/Background")
                        wrapMode: Text.Wrap
                    }

                    SettingControl {
                        Layout.fillWidth: true
                        visible: !page.viewModel.isSystemOptionSelected
                        header: Strings.get("TargetPage_Fit/Header")
                        headerIcon: "zoom-fit-best-symbolic"
                        StableComboBox {
                            objectName: "fitBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.viewModel.pictureFitItems // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.viewModel.pictureFitItems.indexOf(page.viewModel.selectedPictureFitItem) // qmllint disable type
                            onActivated: index => {
                                if (page.isClosing) return
                                page.viewModel.selectedPictureFitItem = page.viewModel.pictureFitItems[index]
                                currentIndex = Qt.binding(() => page.viewModel.pictureFitItems.indexOf(page.viewModel.selectedPictureFitItem))
                            }
                        }
                    }

                    SettingExpander {
                        Layout.fillWidth: true
                        visible: page.viewModel.needFillColor
                        header: Strings.get("TargetPage_FillColor/Header")
                        description: Strings.get("TargetPage_FillColor/Description")
                        headerIcon: "preferences-color-symbolic"
                        headerContent: Rectangle {
                            implicitWidth: 32
                            implicitHeight: 20
                            radius: 3
                            color: page.viewModel.fillColor
                            border.color: palette.mid
                            Accessible.ignored: true
                        }
                        ColorPicker {
                            id: fillPicker
                            objectName: "fillPicker"
                            Component.onCompleted: setColor(page.viewModel.fillColor)
                            onColorEdited: if (!page.isClosing) page.viewModel.fillColor = color
                            // Follows the stored colour when it changes elsewhere (a refresh, roaming).
                            Connections {
                                target: page.viewModel
                                function onFillColorChanged() {
                                    if (!Qt.colorEqual(fillPicker.color, page.viewModel.fillColor))
                                        fillPicker.setColor(page.viewModel.fillColor)
                                }
                            }
                        }
                    }

                    SettingControl {
                        Layout.fillWidth: true
                        visible: !page.viewModel.isSystemOptionSelected
                        header: Strings.get("TargetPage_Overlay/Header")
                        description: Strings.get("TargetPage_Overlay/Description")
                        headerIcon: "insert-text-symbolic"
                        ToggleSwitch {
                            objectName: "overlaySwitch"
                            checked: page.viewModel.hasOverlayDescriptionEnabled
                            onToggled: {
                                if (!page.isClosing) page.viewModel.hasOverlayDescriptionEnabled = checked
                                checked = Qt.binding(() => page.viewModel.hasOverlayDescriptionEnabled)
                            }
                        }
                    }

                    SettingControl {
                        objectName: "overlayRow"
                        Layout.fillWidth: true
                        visible: !page.viewModel.isSystemOptionSelected
                        isClickEnabled: true
                        header: Strings.get("TargetPage_OverlaySettings/Header")
                        headerIcon: "format-text-bold-symbolic"
                        onClicked: page.viewModel.openSubPageCommand.execute("PictureOverlaySettings")
                    }
                }

                SettingsGroup {
                    objectName: "scheduleGroup"
                    Layout.fillWidth: true
                    // Only a daily source and a slideshow change by themselves;
                    // with any other choice every row here is hidden.
                    visible: page.pictureSettingsShown && (page.viewModel.isPictureOptionSelected || page.viewModel.isSlideshowOptionSelected)
                    header: Strings.get("TargetPage_ScheduleGroup")

                    SettingControl {
                        objectName: "nextRunRow"
                        Layout.fillWidth: true
                        visible: page.viewModel.isPictureOptionSelected || page.viewModel.isSlideshowOptionSelected
                        header: page.viewModel.nextRunLabel
                        headerIcon: "alarm-symbolic"
                        PushButton {
                            objectName: "applyNowButton"
                            text: page.viewModel.isSlideshowOptionSelected ? Strings.get("TargetPage_NextPicture")
                                                                            : Strings.get("TargetPage_ApplyNow")
                            enabled: !page.viewModel.isUpdating && !page.targetNotShown
                            Accessible.name: text
                            Accessible.description: page.targetNotShown ? Strings.get("TargetPage_LockscreenNotShown") : ""
                            onClicked: page.viewModel.isSlideshowOptionSelected
                                       ? page.viewModel.slideshowUpdateCommand.execute()
                                       : page.viewModel.pictureUpdateCommand.execute()
                        }
                    }

                    SettingControl {
                        Layout.fillWidth: true
                        visible: page.viewModel.isPictureOptionSelected
                        header: Strings.get("TargetPage_ChangeTime/Header")
                        description: Strings.get("TargetPage_ChangeTime/Description")
                        headerIcon: "document-open-recent-symbolic"
                        StableComboBox {
                            objectName: "changeTimeBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.viewModel.changeTimeItems // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.viewModel.changeTimeItems.indexOf(page.viewModel.selectedChangeTimeItem) // qmllint disable type
                            onActivated: index => {
                                if (page.isClosing) return
                                page.viewModel.selectedChangeTimeItem = page.viewModel.changeTimeItems[index]
                                currentIndex = Qt.binding(() => page.viewModel.changeTimeItems.indexOf(page.viewModel.selectedChangeTimeItem))
                            }
                        }
                    }

                    SettingControl {
                        Layout.fillWidth: true
                        visible: page.viewModel.isSlideshowOptionSelected
                        header: Strings.get("TargetPage_Interval/Header")
                        headerIcon: "document-open-recent-symbolic"
                        StableComboBox {
                            objectName: "intervalBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.viewModel.timingItems // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.viewModel.timingItems.indexOf(page.viewModel.selectedTimingItem) // qmllint disable type
                            onActivated: index => {
                                if (page.isClosing) return
                                page.viewModel.selectedTimingItem = page.viewModel.timingItems[index]
                                currentIndex = Qt.binding(() => page.viewModel.timingItems.indexOf(page.viewModel.selectedTimingItem))
                            }
                        }
                    }

                    SettingControl {
                        objectName: "timeRow"
                        Layout.fillWidth: true
                        visible: page.viewModel.isTimeForChangeSchedule
                        header: Strings.get("TargetPage_Time/Header")
                        headerIcon: "alarm-symbolic"
                        TimePicker {
                            // The linter knows no QTime value type.
                            hour: page.viewModel.customChangeTime.getHours() // qmllint disable type
                            minute: page.viewModel.customChangeTime.getMinutes() // qmllint disable type
                            onTimeEdited: {
                                if (page.isClosing) return
                                const t = new Date(page.viewModel.customChangeTime)
                                t.setHours(hour, minute, 0, 0)
                                page.viewModel.customChangeTime = t
                            }
                        }
                    }

                    SettingControl {
                        objectName: "pauseRow"
                        Layout.fillWidth: true
                        visible: page.viewModel.isPauseFeatureAvailable
                        header: Strings.get("TargetPage_Pause/Header")
                        description: Strings.get("TargetPage_Pause/Description")
                        headerIcon: "media-playback-pause-symbolic"
                        SplitButton {
                            objectName: "pauseButton"
                            text: page.viewModel.pauseButtonContent
                            model: page.pauseChoices.map(option => page.viewModel.PauseOptionText(option))
                            onClicked: page.viewModel.pauseButtonCommand.execute(page.viewModel.pauseButtonParameter)
                            onItemTriggered: (index, item) => page.viewModel.pauseButtonCommand.execute(page.pauseChoices[index])
                        }
                    }
                }

                SettingsGroup {
                    objectName: "slideshowGroup"
                    Layout.fillWidth: true
                    visible: page.pictureSettingsShown && page.viewModel.isSlideshowOptionSelected
                    header: Strings.get("TargetPage_AlbumGroup")

                    AlbumControl {
                        Layout.fillWidth: true
                        sources: page.viewModel.albumSources
                        isRecursive: page.viewModel.isRecursiveSlideshow
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("TargetPage_Subfolders/Header")
                        headerIcon: "folder-symbolic"
                        ToggleSwitch {
                            checked: page.viewModel.isRecursiveSlideshow
                            onToggled: {
                                if (!page.isClosing) page.viewModel.isRecursiveSlideshow = checked
                                checked = Qt.binding(() => page.viewModel.isRecursiveSlideshow)
                            }
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("TargetPage_Shuffle/Header")
                        headerIcon: "media-playlist-shuffle-symbolic"
                        ToggleSwitch {
                            checked: page.viewModel.isRandomSlideshow
                            onToggled: {
                                if (!page.isClosing) page.viewModel.isRandomSlideshow = checked
                                checked = Qt.binding(() => page.viewModel.isRandomSlideshow)
                            }
                        }
                    }
                }

                SettingsGroup {
                    objectName: "photoGroup"
                    Layout.fillWidth: true
                    visible: page.pictureSettingsShown && (page.viewModel.isPhotoOptionSelected || page.viewModel.isOnePictureOptionSelected)
                    header: Strings.get("TargetPage_PhotoGroup")
                    SettingControl {
                        Layout.fillWidth: true
                        visible: page.viewModel.isPhotoOptionSelected
                        header: Strings.get("TargetPage_Browse/Header")
                        headerIcon: "document-open-symbolic"
                        PushButton {
                            text: Strings.get("TargetPage_Browse")
                            Accessible.name: text
                            onClicked: page.viewModel.browseCommand.execute()
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        visible: page.viewModel.isOnePictureOptionSelected
                        header: Strings.get("TargetPage_OnePicture/Header")
                        headerIcon: "view-grid-symbolic"
                        // Side by side: the row's content holder lays out nothing.
                        RowLayout {
                            spacing: 8
                            PushButton {
                                objectName: "chooseButton"
                                text: Strings.get("TargetPage_Choose")
                                enabled: !page.viewModel.isChooseLoading
                                Accessible.name: text
                                onClicked: page.viewModel.pictureChooseCommand.execute(preview)
                            }
                            PushButton {
                                objectName: "applyChosenButton"
                                text: Strings.get("TargetPage_ApplyNow")
                                enabled: !page.viewModel.isUpdating && !page.targetNotShown
                                Accessible.name: text
                                Accessible.description: page.targetNotShown ? Strings.get("TargetPage_LockscreenNotShown") : ""
                                onClicked: page.viewModel.pictureUpdateCommand.execute()
                            }
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("TargetPage_MoreGroup")
                    // The desktop's own settings of this target: its panel, or a
                    // message where the desktop has none.
                    SettingControl {
                        objectName: "systemSettingsRow_SystemBackgroundSettings"
                        Layout.fillWidth: true
                        visible: !page.isLockscreen
                        isClickEnabled: true
                        header: Strings.get("TargetPage_SystemBackground/Header")
                        headerIcon: "preferences-desktop-wallpaper-symbolic"
                        onClicked: page.viewModel.openSystemSettingCommand.execute("SystemBackgroundSettings")
                    }
                    SettingControl {
                        objectName: "systemSettingsRow_SystemAccentColorSettings"
                        Layout.fillWidth: true
                        visible: !page.isLockscreen
                        isClickEnabled: true
                        header: Strings.get("TargetPage_SystemColors/Header")
                        headerIcon: "preferences-color-symbolic"
                        onClicked: page.viewModel.openSystemSettingCommand.execute("SystemAccentColorSettings")
                    }
                    SettingControl {
                        objectName: "systemSettingsRow_SystemLockscreenSettings"
                        Layout.fillWidth: true
                        visible: page.isLockscreen
                        isClickEnabled: true
                        header: Strings.get("TargetPage_SystemLockscreen/Header")
                        headerIcon: "system-lock-screen-symbolic"
                        onClicked: page.viewModel.openSystemSettingCommand.execute("SystemLockscreenSettings")
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        visible: Capabilities.roaming
                        header: Strings.get("TargetPage_Roaming/Header")
                        description: Strings.get("TargetPage_Roaming/Description")
                        headerIcon: "emblem-synchronizing-symbolic"
                        ToggleSwitch {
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
}
