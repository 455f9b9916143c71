import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A swatch of a colour that opens a colour picker; `picked` tells the
// person's choice.
PushButton {
    id: root

    property color color: "transparent"
    property string accessibleName
    signal picked(color value)

    implicitWidth: 56
    implicitHeight: 32
    Accessible.name: accessibleName
    Accessible.description: picker.colorToHex(root.color)
    contentItem: Rectangle {
        radius: 3
        color: root.color
        border.color: root.palette.mid
    }
    onClicked: {
        picker.setColor(root.color)
        popup.open()
    }

    Popup {
        id: popup
        // Over the button's rim colour, the window's own.
        palette.window: WindowTheme.window
        y: root.height + 4
        // Kept inside the window, moved left or up where it would pass an edge.
        margins: 8
        padding: 12
        focus: true
        ColumnLayout {
            ColorPicker {
                id: picker
                accessibleName: root.accessibleName
                onColorEdited: root.picked(picker.color)
            }
        }
    }
}
