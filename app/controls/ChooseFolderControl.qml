import QtQuick
import QtQuick.Layouts
import Brightmere

// The auto-save folder of a source: its path, a button to choose another
// folder and one to show it in the file manager.
SettingControl {
    id: root

    property alias folder: controller.folder
    readonly property alias controller: controller

    ChooseFolderController { id: controller }

    header: controller.folder ? controller.folder.displayName : ""
    headerIcon: "folder-symbolic"
    contentAlignment: ControlEnums.Right

    RowLayout {
        spacing: 8
        PushButton {
            objectName: "ChooseButton"
            text: Strings.get("ChooseFolderControl_Choose")
            enabled: !controller.busy
            Accessible.name: text
            onClicked: controller.chooseDirectory()
        }
        PushButton {
            objectName: "OpenButton"
            text: Strings.get("ChooseFolderControl_Open")
            enabled: controller.folder !== null
            Accessible.name: text
            onClicked: controller.openDirectory()
        }
    }
}
