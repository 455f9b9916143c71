import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A titled list of settings rows, one below the other.
Control {
    id: root

    property string header
    default property alias items: column.data
    readonly property string visualState: enabled ? "Normal" : "Disabled"

    // A screen reader meets the group through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler", whatever its role says.
    Accessible.ignored: true
    readonly property alias accessibleItem: layout

    implicitWidth: Math.max(320, column.implicitWidth)
    implicitHeight: layout.implicitHeight
    padding: 0

    contentItem: ColumnLayout {
        id: layout
        spacing: 6
        Accessible.role: Accessible.Grouping
        Accessible.name: root.header

        Heading {
            objectName: "PART_Header"
            visible: root.header.length > 0
            text: root.header
            font.bold: true
            topPadding: 12
            bottomPadding: 2
            elide: Text.ElideRight
            opacity: root.enabled ? 1 : 0.5
            Layout.fillWidth: true
        }

        ColumnLayout {
            id: column
            spacing: 4
            Layout.fillWidth: true
        }
    }
}
