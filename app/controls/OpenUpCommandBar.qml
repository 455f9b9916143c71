pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A command bar: its primary commands as buttons, the others in a "more"
// menu that always opens upward (the bar sits at the bottom of a page).
ToolBar {
    id: root

    property list<Action> primaryCommands
    property list<Action> secondaryCommands
    // How the primary buttons show: icons only where the bar is too narrow for their texts.
    property int buttonDisplay: AbstractButton.TextBesideIcon
    readonly property alias overflowMenu: overflowMenu
    // The bar's state name, rewritten so that the menu opens upward.
    readonly property string visualState: ControlHelpers.openUpStateName(
        overflowMenu.visible ? "ExpandedOpenDown" : "Closed")

    Accessible.role: Accessible.ToolBar

    contentItem: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Repeater {
            model: root.primaryCommands
            delegate: ToolButton {
                required property Action modelData
                action: modelData
                display: root.buttonDisplay
                // Its own palette: a command that is off greys its icon with its text.
                icon.color: palette.buttonText
                Accessible.name: modelData.text
                ToolTip.visible: hovered && display === AbstractButton.IconOnly
                ToolTip.text: modelData.text
            }
        }
        ToolButton {
            id: more
            objectName: "PART_MoreButton"
            visible: root.secondaryCommands.length > 0
            icon.name: "view-more-symbolic"
            icon.color: root.palette.buttonText
            Accessible.name: Strings.get("OpenUpCommandBar_More")
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            onClicked: overflowMenu.visible ? overflowMenu.close() : overflowMenu.open()

            Menu {
                id: overflowMenu
                objectName: "PART_OverflowMenu"
                x: more.width - width
                // Upward: the menu's bottom on the button's top.
                y: -height
                Instantiator {
                    model: root.secondaryCommands
                    delegate: MenuItem {
                        required property Action modelData
                        action: modelData
                        // Symbolic icons take the item's text colour: left black,
                        // they vanish in a dark menu.
                        icon.color: down || highlighted ? palette.highlightedText : palette.text
                    }
                    onObjectAdded: (index, object) => overflowMenu.insertItem(index, object)
                    onObjectRemoved: (index, object) => overflowMenu.removeItem(object)
                }
            }
        }
    }
}
