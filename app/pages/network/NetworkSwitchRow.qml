import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One settings row with a switch; `toggled` carries the user's new value only.
Frame {
    id: row
    property string header
    property string description
    property bool checked
    signal toggled(bool value)

    Layout.fillWidth: true
    Layout.leftMargin: 24
    Layout.rightMargin: 24

    RowLayout {
        anchors.fill: parent
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.header
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: row.description
                wrapMode: Text.Wrap
                opacity: 0.75
                font.pixelSize: 12
            }
        }
        Switch {
            objectName: "switch"
            checked: row.checked
            Accessible.name: row.header
            onToggled: {
                row.toggled(checked)
                // Shows what the view model kept, also when it refused the change.
                checked = Qt.binding(() => row.checked)
            }
        }
    }
}
