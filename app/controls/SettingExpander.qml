import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings row that opens to show more rows below it. Its header row is a
// clickable SettingControl; its content is what opens.
Control {
    id: root

    property string header
    property string description
    property string headerIcon
    property bool expanded: false
    // What sits at the right of the header row (a switch, say).
    default property alias content: body.data
    property alias headerContent: headerRow.content
    readonly property alias headerRow: headerRow

    // Its header row is what a screen reader meets (a button saying whether
    // it is open); Qt 6.4 would tell this Control itself as a "filler".
    Accessible.ignored: true

    padding: 0
    implicitWidth: Math.max(320, layout.implicitWidth)
    implicitHeight: layout.implicitHeight

    contentItem: ColumnLayout {
        id: layout
        spacing: 0

        SettingControl {
            id: headerRow
            objectName: "PART_ExpanderHeader"
            header: root.header
            description: root.description
            headerIcon: root.headerIcon
            isClickEnabled: true
            actionIcon: root.expanded ? "pan-up-symbolic" : "pan-down-symbolic"
            actionIconToolTip: ""
            accessibleDescription: root.expanded ? Strings.get("SettingExpander_Expanded") : Strings.get("SettingExpander_Collapsed")
            Layout.fillWidth: true
            onClicked: root.expanded = !root.expanded
        }

        Pane {
            objectName: "PART_ExpanderContent"
            visible: root.expanded
            leftPadding: 48
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            Layout.fillWidth: true
            background: Rectangle {
                color: Qt.darker(root.palette.base, 1.02)
                border.width: 1
                border.color: Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.14)
                radius: 4
            }
            contentItem: ColumnLayout {
                id: body
                spacing: 6
            }
        }
    }
}
