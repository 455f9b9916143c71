import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// An album of three folders, one of them switched off.
Pane {
    anchors.fill: parent
    padding: 24

    SourceItemList { id: folders }
    SourceItemList { id: autoSave }

    Component.onCompleted: {
        folders.add("$v1-/home/u/Pictures", "/home/u/Pictures", true)
        folders.add("$v1-/home/u/Pictures/Holidays 2024", "/home/u/Pictures/Holidays 2024", true)
        folders.add("$v1-/media/u/Photos/Family", "/media/u/Photos/Family", false)
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        SettingsGroup {
            Layout.fillWidth: true
            header: "Folders of the slideshow"
            AlbumControl {
                Layout.fillWidth: true
                sources: folders
            }
        }

        SettingsGroup {
            Layout.fillWidth: true
            header: "Where daily pictures are saved"
            ChooseFolderControl {
                id: chooser
                Layout.fillWidth: true
                Component.onCompleted: folder = autoSave.add("$v1-/home/u/Pictures/Daily", "/home/u/Pictures/Daily", true)
            }
        }
    }
}
