pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// An album's folders: each with its enable switch and remove button (shown
// while more than one folder is left), and the add action below them.
// Activating a folder's row shows it in the file manager.
Control {
    id: root

    property alias sources: controller.sources
    property alias isRecursive: controller.isRecursive
    property alias mode: controller.mode
    readonly property alias controller: controller

    AlbumController { id: controller }

    // A screen reader meets it through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler".
    Accessible.ignored: true
    readonly property alias accessibleItem: layout

    padding: 0
    implicitWidth: Math.max(320, layout.implicitWidth)
    implicitHeight: layout.implicitHeight

    contentItem: ColumnLayout {
        id: layout
        spacing: 4
        Accessible.role: Accessible.Grouping
        Accessible.name: Strings.get("AlbumControl_Name")

        Repeater {
            model: controller.sources
            delegate: SettingControl {
                id: row
                required property var item
                objectName: "AlbumSource"
                Layout.fillWidth: true
                header: item.displayName
                // A folder out of reach stays listed, saying so on screen and
                // to a screen reader.
                description: item.isAvailable ? "" : Strings.get("AlbumControl_FolderUnavailable")
                headerIcon: item.icon
                isClickEnabled: true
                isActionIconVisible: false
                accessibleDescription: item.isAvailable ? Strings.get("AlbumControl_OpenFolder") : description
                onClicked: controller.sourceClicked(item)

                RowLayout {
                    spacing: 8
                    ToggleSwitch {
                        objectName: "EnableSwitch"
                        checked: row.item.isEnabled
                        onToggled: row.item.isEnabled = checked
                        Accessible.name: Strings.format("AlbumControl_EnableFolder", [row.item.displayName])
                    }
                    ToolButton {
                        objectName: "RemoveButton"
                        visible: row.item.isRemovable
                        icon.name: "list-remove-symbolic"
                        icon.color: row.palette.buttonText
                        Accessible.name: Strings.format("AlbumControl_RemoveFolder", [row.item.displayName])
                        ToolTip.visible: hovered
                        ToolTip.text: Strings.get("AlbumControl_Remove")
                        onClicked: controller.removeSource(row.item)
                    }
                }
            }
        }

        Repeater {
            // The linter knows no QList<QObject*> property type.
            model: controller.actions // qmllint disable type
            delegate: SettingControl {
                required property var modelData
                objectName: "AlbumAction"
                Layout.fillWidth: true
                header: modelData.label
                headerIcon: modelData.icon
                isClickEnabled: !controller.busy
                isActionIconVisible: false
                onClicked: controller.actionClicked(modelData.actionKey)
            }
        }
    }
}
