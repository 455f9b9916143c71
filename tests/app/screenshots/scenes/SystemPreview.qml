import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The desktop and lock-screen previews over a real picture file.
Pane {
    id: scene
    anchors.fill: parent
    padding: 24

    // A picture file to show, given by the screenshot run.
    property url pictureUrl

    function show() {
        if (pictureUrl.toString().length === 0) return
        desktop.showPicture(pictureUrl)
        lockscreen.showPicture(pictureUrl)
    }
    onPictureUrlChanged: show()
    Component.onCompleted: show()

    // Side by side where they fit, one above the other in a narrow window.
    Flow {
        width: parent.width
        spacing: 24
        ColumnLayout {
            Label { text: "Desktop"; font.bold: true }
            SystemPreviewControl {
                id: desktop
                target: 0
                fadeDuration: 0
                Layout.preferredWidth: 330
                Layout.preferredHeight: 186
            }
        }
        ColumnLayout {
            Label { text: "Lock screen"; font.bold: true }
            SystemPreviewControl {
                id: lockscreen
                target: 2
                fadeDuration: 0
                Layout.preferredWidth: 330
                Layout.preferredHeight: 186
            }
        }
    }
}
