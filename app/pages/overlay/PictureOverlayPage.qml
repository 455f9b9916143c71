pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The editor of the text drawn over a target's picture: the live preview of
// the target, a sample of the text in the chosen style, and the settings.
PageBase {
    id: page
    pageType: "PictureOverlayPage"

    property PictureOverlayViewModel viewModel: null
    readonly property bool ready: viewModel !== null
    readonly property alias preview: preview
    readonly property alias sampleText: sample

    Component {
        id: modelComponent
        PictureOverlayViewModel {}
    }

    // The shell hands the target over once the page is made; one model per visit.
    onParameterChanged: {
        if (page.viewModel || page.isClosing) return
        const target = PicturePageSupport.overlayTargetOf(parameter)
        if (target < 0) return
        page.viewModel = modelComponent.createObject(page, { target: target })
        // The preview's target and mode are fixed for the page's life; the
        // mode first, so that the target's picture comes with the target.
        preview.mode = page.viewModel.previewMode
        preview.target = page.viewModel.target
    }
    onRefreshDataRequested: if (ready) viewModel.Refresh()
    onTelemetryDataRequested: if (ready) viewModel.SendTelemetryData()
    onClosingStarted: {
        if (!ready) return
        viewModel.SendTelemetryData()
        viewModel.Dispose()
    }

    // The sample follows the style as the picture layer draws it.
    function qtWeight(weight) {
        return Math.max(1, Math.min(1000, weight))
    }

    PageScrollView {
        id: scroll
        objectName: "pageScroll"
        anchors.fill: parent
        enabled: page.ready && !page.isClosing

        // Clamped and centred as every page's column, with its margins: the
        // shell's title stands over the column's edge.
        PageColumn {
            width: scroll.availableWidth
            topMargin: 0
            ColumnLayout {
                width: parent.width
                spacing: 16

                // The preview of the target with the sample text laid over its
                // picture as the picture's own text is, at the preview's scale
                // (the shell's breadcrumb above is the page's title).
                Item {
                    Layout.topMargin: 8
                    implicitWidth: preview.width
                    implicitHeight: preview.height

                    SystemPreviewControl {
                        id: preview
                        objectName: "overlayPreview"
                    }

                    Item {
                        id: sampleArea
                        objectName: "sampleArea"
                        x: preview.x + preview.pictureArea.x
                        y: preview.y + preview.pictureArea.y
                        width: preview.pictureArea.width
                        height: preview.pictureArea.height
                        clip: true
                        // The distances from the picture's edges, scaled, each
                        // leaving at least a pixel of room for the text.
                        readonly property real leftGap: page.ready ? Math.min(page.viewModel.positionLeft * preview.pictureScale, width - 1) : 0
                        readonly property real topGap: page.ready ? Math.min(page.viewModel.positionTop * preview.pictureScale, height - 1) : 0
                        readonly property real rightGap: page.ready ? Math.min(page.viewModel.positionRight * preview.pictureScale, width - 1 - leftGap) : 0
                        readonly property real bottomGap: page.ready ? Math.min(page.viewModel.positionBottom * preview.pictureScale, height - 1 - topGap) : 0
                        Accessible.role: Accessible.Graphic
                        Accessible.name: Strings.get("PictureOverlayPage_Sample")

                        CompositionShadow {
                            objectName: "sampleShadow"
                            castingElement: sample
                            blurRadius: page.ready ? page.viewModel.shadowSize * 2 : 0
                            color: page.ready ? page.viewModel.previewShadowColor : "transparent"
                        }
                        Label {
                            id: sample
                            objectName: "sampleText"
                            anchors.fill: parent
                            anchors.leftMargin: sampleArea.leftGap
                            anchors.topMargin: sampleArea.topGap
                            anchors.rightMargin: sampleArea.rightGap
                            anchors.bottomMargin: sampleArea.bottomGap
                            visible: page.ready && !page.viewModel.isFontsLoading
                            text: Strings.get("PictureOverlayPage_Sample")
                            wrapMode: Text.Wrap
                            // As on the picture, a size too large for the room is set smaller.
                            fontSizeMode: Text.Fit
                            minimumPixelSize: 1
                            color: page.ready ? page.viewModel.fontColor : "white"
                            font.family: page.ready ? page.viewModel.selectedFontFamilyName : ""
                            font.pixelSize: page.ready ? Math.max(1, page.viewModel.fontSize * preview.pictureScale) : 12
                            font.italic: page.ready && page.viewModel.selectedFontStyle !== null && page.viewModel.selectedFontStyle.qtStyle !== 0
                            font.weight: page.ready && page.viewModel.selectedFontWeight !== null ? page.qtWeight(page.viewModel.selectedFontWeight.weight) : Font.Normal
                            horizontalAlignment: {
                                // Top 1–3, bottom 4–6, middle 7–9; left, centre, right in each.
                                const a = page.ready && page.viewModel.selectedTextAlignment ? page.viewModel.selectedTextAlignment.key : 6
                                const column = (a - 1) % 3
                                return column === 0 ? Text.AlignLeft : column === 1 ? Text.AlignHCenter : Text.AlignRight
                            }
                            verticalAlignment: {
                                const a = page.ready && page.viewModel.selectedTextAlignment ? page.viewModel.selectedTextAlignment.key : 6
                                return a <= 3 ? Text.AlignTop : a <= 6 ? Text.AlignBottom : Text.AlignVCenter
                            }
                        }
                    }

                    BusyRing {
                        objectName: "renderingIndicator"
                        anchors.right: sampleArea.right
                        anchors.bottom: sampleArea.bottom
                        anchors.margins: 6
                        width: 28
                        height: 28
                        running: page.ready && page.viewModel.isRendering
                        visible: running
                        Accessible.name: Strings.get("PictureOverlayPage_Rendering")
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("PictureOverlayPage_FontGroup")

                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_FontFamily")
                        headerIcon: "preferences-desktop-font-symbolic"
                        isActionIconVisible: false
                        RowLayout {
                            BusyRing {
                                objectName: "fontsLoadingIndicator"
                                running: page.ready && page.viewModel.isFontsLoading
                                visible: running
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                Accessible.name: Strings.get("PictureOverlayPage_FontsLoading")
                            }
                            StableComboBox {
                                id: familyBox
                                objectName: "fontFamilyBox"
                                visible: page.ready && !page.viewModel.isFontsLoading
                                maxWidth: 280
                                model: page.ready ? page.viewModel.fontFamilyNames : []
                                currentIndex: page.ready ? model.indexOf(page.viewModel.selectedFontFamilyName) : -1
                                Accessible.name: Strings.get("PictureOverlayPage_FontFamily")
                                delegate: ItemDelegate {
                                    required property string modelData
                                    required property int index
                                    width: ListView.view ? ListView.view.width : implicitWidth
                                    text: modelData
                                    font.family: modelData
                                    highlighted: familyBox.highlightedIndex === index
                                    Accessible.name: modelData
                                }
                                // Only a person's choice is written back.
                                onActivated: (index) => page.viewModel.selectedFontFamilyName = model[index]
                            }
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_FontStyle")
                        headerIcon: "format-text-italic-symbolic"
                        isActionIconVisible: false
                        StableComboBox {
                            objectName: "fontStyleBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.ready ? page.viewModel.fontStyles : [] // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.ready ? page.viewModel.fontStyles.indexOf(page.viewModel.selectedFontStyle) : -1 // qmllint disable type
                            Accessible.name: Strings.get("PictureOverlayPage_FontStyle")
                            onActivated: (index) => page.viewModel.selectedFontStyle = page.viewModel.fontStyles[index]
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_FontWeight")
                        headerIcon: "format-text-bold-symbolic"
                        isActionIconVisible: false
                        StableComboBox {
                            objectName: "fontWeightBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.ready ? page.viewModel.fontWeights : [] // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.ready ? page.viewModel.fontWeights.indexOf(page.viewModel.selectedFontWeight) : -1 // qmllint disable type
                            Accessible.name: Strings.get("PictureOverlayPage_FontWeight")
                            onActivated: (index) => page.viewModel.selectedFontWeight = page.viewModel.fontWeights[index]
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_FontSize")
                        headerIcon: "zoom-in-symbolic"
                        isActionIconVisible: false
                        RowLayout {
                            Slider {
                                id: sizeSlider
                                objectName: "fontSizeSlider"
                                from: 8
                                to: 120
                                stepSize: 1
                                value: page.ready ? page.viewModel.fontSize : 0
                                Accessible.name: Strings.get("PictureOverlayPage_FontSize")
                                onMoved: page.viewModel.fontSize = value
                            }
                            Label { text: Math.round(sizeSlider.value); Layout.preferredWidth: 32; Accessible.ignored: true }
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_FontColor")
                        headerIcon: "applications-graphics-symbolic"
                        isActionIconVisible: false
                        ColorSwatchButton {
                            objectName: "fontColorButton"
                            color: page.ready ? page.viewModel.fontColor : "transparent"
                            accessibleName: Strings.get("PictureOverlayPage_FontColor")
                            onPicked: (c) => page.viewModel.fontColor = c
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("PictureOverlayPage_PositionGroup")

                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_Alignment")
                        headerIcon: "format-justify-left-symbolic"
                        isActionIconVisible: false
                        StableComboBox {
                            objectName: "alignmentBox"
                            // The linter knows no QList<QObject*> property type.
                            model: page.ready ? page.viewModel.textAlignments : [] // qmllint disable type
                            textRole: "name"
                            // The linter knows no QList<QObject*> property type.
                            currentIndex: page.ready ? page.viewModel.textAlignments.indexOf(page.viewModel.selectedTextAlignment) : -1 // qmllint disable type
                            Accessible.name: Strings.get("PictureOverlayPage_Alignment")
                            onActivated: (index) => page.viewModel.selectedTextAlignment = page.viewModel.textAlignments[index]
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_Margins")
                        headerIcon: "view-fullscreen-symbolic"
                        isActionIconVisible: false
                        contentAlignment: ControlEnums.Vertical
                        // Four across when they fit, wrapped in a narrow window.
                        Flow {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: [
                                    { key: "Left", label: Strings.get("PictureOverlayPage_Left"), prop: "positionLeft" },
                                    { key: "Top", label: Strings.get("PictureOverlayPage_Top"), prop: "positionTop" },
                                    { key: "Right", label: Strings.get("PictureOverlayPage_Right"), prop: "positionRight" },
                                    { key: "Bottom", label: Strings.get("PictureOverlayPage_Bottom"), prop: "positionBottom" }
                                ]
                                delegate: ColumnLayout {
                                    id: marginCell
                                    required property var modelData
                                    Label { text: marginCell.modelData.label; Accessible.ignored: true }
                                    NumberBox {
                                        objectName: "margin" + marginCell.modelData.key
                                        from: 0
                                        to: 2000
                                        value: page.ready ? page.viewModel[marginCell.modelData.prop] : 0
                                        accessibleName: marginCell.modelData.label
                                        onValueModified: page.viewModel[marginCell.modelData.prop] = value
                                    }
                                }
                            }
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("PictureOverlayPage_ShadowGroup")

                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_Shadow")
                        headerIcon: "weather-clear-night-symbolic"
                        isActionIconVisible: false
                        ToggleSwitch {
                            objectName: "shadowSwitch"
                            checked: page.ready && page.viewModel.hasShadowEffect
                            Accessible.name: Strings.get("PictureOverlayPage_Shadow")
                            onToggled: page.viewModel.hasShadowEffect = checked
                        }
                    }
                    SettingControl {
                        objectName: "shadowSizeRow"
                        Layout.fillWidth: true
                        enabled: page.ready && page.viewModel.hasShadowEffect
                        header: Strings.get("PictureOverlayPage_ShadowSize")
                        headerIcon: "zoom-out-symbolic"
                        isActionIconVisible: false
                        Slider {
                            objectName: "shadowSizeSlider"
                            from: 0
                            to: 20
                            stepSize: 0.5
                            value: page.ready ? page.viewModel.shadowSize : 0
                            Accessible.name: Strings.get("PictureOverlayPage_ShadowSize")
                            onMoved: page.viewModel.shadowSize = value
                        }
                    }
                    SettingControl {
                        objectName: "shadowColorRow"
                        Layout.fillWidth: true
                        enabled: page.ready && page.viewModel.hasShadowEffect
                        header: Strings.get("PictureOverlayPage_ShadowColor")
                        headerIcon: "applications-graphics-symbolic"
                        isActionIconVisible: false
                        ColorSwatchButton {
                            objectName: "shadowColorButton"
                            color: page.ready ? page.viewModel.shadowColor : "transparent"
                            accessibleName: Strings.get("PictureOverlayPage_ShadowColor")
                            onPicked: (c) => page.viewModel.shadowColor = c
                        }
                    }
                }

                SettingsGroup {
                    Layout.fillWidth: true
                    header: Strings.get("PictureOverlayPage_OptionsGroup")

                    SettingControl {
                        Layout.fillWidth: true
                        header: Strings.get("PictureOverlayPage_ApplyToAll")
                        headerIcon: "edit-copy-symbolic"
                        isActionIconVisible: false
                        ToggleSwitch {
                            objectName: "applyToAllSwitch"
                            checked: page.ready && page.viewModel.isApplySettingsToAllOptions
                            Accessible.name: Strings.get("PictureOverlayPage_ApplyToAll")
                            onToggled: page.viewModel.isApplySettingsToAllOptions = checked
                        }
                    }
                    SettingControl {
                        Layout.fillWidth: true
                        visible: Capabilities.roaming
                        header: Strings.get("PictureOverlayPage_Roaming")
                        headerIcon: "emblem-synchronizing-symbolic"
                        isActionIconVisible: false
                        ToggleSwitch {
                            objectName: "roamingSwitch"
                            checked: page.ready && page.viewModel.isRoamingEnabled
                            Accessible.name: Strings.get("PictureOverlayPage_Roaming")
                            onToggled: page.viewModel.isRoamingEnabled = checked
                        }
                    }
                }
            }
        }
    }
}
