import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The shell: header, pane and the content frame.
Item {
    id: shell

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            Label {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: Strings.get("AppStoreName")
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        StackView {
            id: contentFrame
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
