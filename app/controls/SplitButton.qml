pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A button with a second part that opens a menu of more choices. The menu
// holds one entry for each item of `model` (a list of texts, or of objects
// with a `text` or `label`), and nothing else.
Control {
    id: root

    property alias text: primary.text
    property alias iconName: primary.icon.name
    property var model: []
    readonly property alias menu: menu

    signal clicked()
    signal itemTriggered(int index, var item)

    function itemText(item) {
        if (item === null || item === undefined) return ""
        if (typeof item === "string") return item
        return item.text !== undefined ? item.text : (item.label !== undefined ? item.label : String(item))
    }

    // A screen reader meets it through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler".
    Accessible.ignored: true
    readonly property alias accessibleItem: layout

    padding: 0
    contentItem: RowLayout {
        id: layout
        spacing: 1
        Accessible.role: Accessible.Grouping
        Accessible.name: primary.text
        PushButton {
            id: primary
            objectName: "PrimaryButton"
            Accessible.name: text
            onClicked: root.clicked()
        }
        PushButton {
            id: secondary
            objectName: "MenuButton"
            icon.name: "pan-down-symbolic"
            icon.color: root.palette.buttonText
            implicitWidth: implicitHeight
            Accessible.name: Strings.format("SplitButton_More", [primary.text])
            Accessible.role: Accessible.ButtonMenu
            onClicked: menu.visible ? menu.close() : menu.open()

            Menu {
                id: menu
                objectName: "SplitMenu"
                // Over the button's rim colour, the window's own.
                palette.window: WindowTheme.window
                y: secondary.height
                x: secondary.width - width
                Instantiator {
                    model: root.model
                    delegate: MenuItem {
                        required property int index
                        required property var modelData
                        text: root.itemText(modelData)
                        onTriggered: root.itemTriggered(index, modelData)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }
    }
}
