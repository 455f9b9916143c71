pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The body of the troubleshooting dialog: the title, then one row per health
// rule with its state icon, title, descriptions, sub-results and fix links.
ColumnLayout {
    id: content

    required property TroubleshootingDialog dialog
    readonly property TroubleshootingDialogModel model: content.dialog.viewModel
    readonly property WindowSize room: WindowSize { item: content }
    readonly property real boxWidth: Math.min(520, Math.max(240, content.room.width - 80))
    // Room for the rules' rows with their descriptions and links.
    readonly property real rowsHeight: 440

    // The state colours, taken from the window's palette so light and dark both read.
    function brushColor(name) {
        switch (name) {
        case "SuccessColorBrush": return Qt.tint(content.palette.windowText, "#b0208a3c")
        case "ErrorColorBrush": return Qt.tint(content.palette.windowText, "#c0d0302a")
        case "WarningColorBrush": return Qt.tint(content.palette.windowText, "#c0c07a00")
        case "UnknownColorBrush": return content.palette.placeholderText
        default: return content.palette.windowText
        }
    }

    spacing: 12
    width: content.boxWidth

    Heading {
        Layout.preferredWidth: content.boxWidth
        text: content.dialog.title
        font.pixelSize: 20
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }

    ScrollView {
        id: scroller
        Layout.preferredWidth: content.boxWidth
        // One height for the dialog's life, whatever the rows hold: they
        // change as they check again (after a network change too), and a
        // dialog that resized then would move Check under the pointer onto a
        // row's link. Rows beyond it scroll.
        Layout.preferredHeight: Math.max(200, Math.min(content.rowsHeight, content.room.height - 220))
        contentWidth: availableWidth
        clip: true

        Column {
            id: rows
            width: scroller.availableWidth
            spacing: 16

            Repeater {
                model: content.model ? content.model.rules : []

                delegate: RowLayout {
                    id: row
                    required property HealthRuleItem modelData
                    // A link with neither an address nor an action would do nothing.
                    readonly property bool showLink: row.modelData.hasLink && row.modelData.linkText.length > 0
                        && (String(row.modelData.link).length > 0 || row.modelData.linkTag.length > 0)
                    readonly property bool showLink2: row.modelData.hasLink2 && row.modelData.link2Text.length > 0
                        && (String(row.modelData.link2).length > 0 || row.modelData.link2Tag.length > 0)
                    width: rows.width
                    spacing: 12

                    IconLabel {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                        icon.name: Glyphs.iconName(row.modelData.stateGlyph)
                        icon.width: 20
                        icon.height: 20
                        icon.color: content.brushColor(row.modelData.stateGlyphForeground)
                        Accessible.ignored: true
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text + ": " + row.modelData.stateDescription
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.stateDescription
                            visible: text.length > 0
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            objectName: "stateDescription"
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.specificDescription
                            visible: row.modelData.hasSpecificDescription
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            color: content.palette.placeholderText
                        }
                        Repeater {
                            model: row.modelData.subStates
                            delegate: RowLayout {
                                id: sub
                                required property HealthRuleSubItem modelData
                                Layout.fillWidth: true
                                spacing: 6
                                IconLabel {
                                    icon.name: Glyphs.iconName(sub.modelData.stateGlyph)
                                    icon.width: 14
                                    icon.height: 14
                                    icon.color: content.brushColor(sub.modelData.stateGlyphForeground)
                                    Accessible.ignored: true
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: sub.modelData.title.length > 0 ? sub.modelData.title : sub.modelData.key
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 12
                            visible: row.showLink || row.showLink2
                            LinkButton {
                                objectName: "link_" + row.modelData.rule
                                visible: row.showLink
                                text: row.modelData.linkText
                                onClicked: content.dialog.hyperlinkClicked(row.modelData.link, row.modelData.linkTag)
                            }
                            LinkButton {
                                objectName: "link2_" + row.modelData.rule
                                visible: row.showLink2
                                text: row.modelData.link2Text
                                onClicked: content.dialog.hyperlinkClicked(row.modelData.link2, row.modelData.link2Tag)
                            }
                        }
                    }
                }
            }
        }
    }

    component LinkButton: Button {
        flat: true
        leftPadding: 0
        rightPadding: 0
        palette.buttonText: WindowTheme.link
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
    }
}
