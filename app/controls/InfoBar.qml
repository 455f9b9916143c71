import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brightmere

// A message across a page: a title, a message, an optional action and a
// close button. Closing hides it and tells `closed`.
Control {
    id: root

    enum Severity { Informational, Success, Warning, Error }

    property bool isOpen: true
    property string title
    property string message
    property int severity: InfoBar.Informational
    property bool isClosable: true
    // An optional control after the message (a button, say).
    default property alias action: actionHolder.data

    signal closed()

    function close() {
        if (!isOpen) return
        isOpen = false
        closed()
    }

    visible: isOpen
    // A page that shows the bar through its own binding opens it again: the
    // next message can be closed as the first was.
    onVisibleChanged: if (visible) isOpen = true
    // A screen reader meets the message through its layout, a plain item: Qt
    // 6.4 would tell this Control itself as a "filler", not as an alert.
    Accessible.ignored: true
    readonly property alias accessibleItem: layout

    readonly property color tone: severity === InfoBar.Error ? "#c42b1c"
                                : severity === InfoBar.Warning ? "#9d5d00"
                                : severity === InfoBar.Success ? "#0f7b0f"
                                : palette.highlight

    padding: 12
    background: Rectangle {
        radius: 4
        color: Qt.tint(root.palette.base, Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.12))
        border.width: 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.45)
    }

    contentItem: RowLayout {
        id: layout
        spacing: 12
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.title.length > 0 ? root.title : root.message
        Accessible.description: root.message
        IconLabel {
            Layout.alignment: Qt.AlignTop
            icon.name: root.severity === InfoBar.Error ? "dialog-error-symbolic"
                     : root.severity === InfoBar.Warning ? "dialog-warning-symbolic"
                     : root.severity === InfoBar.Success ? "emblem-ok-symbolic" : "dialog-information-symbolic"
            icon.width: 18
            icon.height: 18
            icon.color: root.tone
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "InfoBarTitle"
                visible: text.length > 0
                text: root.title
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "InfoBarMessage"
                visible: text.length > 0
                text: root.message
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Item {
                id: actionHolder
                visible: children.length > 0
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
        ToolButton {
            objectName: "InfoBarClose"
            Layout.alignment: Qt.AlignTop
            visible: root.isClosable
            icon.name: "window-close-symbolic"
            icon.color: root.palette.windowText
            Accessible.name: Strings.get("InfoBar_Close")
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            onClicked: root.close()
        }
    }
}
