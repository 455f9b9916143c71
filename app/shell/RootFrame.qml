import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Brightmere

// The window's content: the splash while start-up runs, then the shell.
RootFrameCore {
    id: root
    navigation: shell.control

    Pane {
        anchors.fill: parent
        padding: 0
        background: Rectangle {
            color: root.background.valid ? root.background : palette.window
        }
    }

    NavigationControl {
        id: shell
        objectName: "navigationControl"
        anchors.fill: parent
        visible: root.navigationVisible
    }

    Pane {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        visible: root.splashVisible
        Accessible.role: Accessible.Pane
        Accessible.name: Strings.get("AppStoreName")

        Column {
            anchors.centerIn: parent
            spacing: 16
            // The program's splash picture, for the contrast in force.
            Image {
                objectName: "splashPicture"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: String(root.splashSource).length > 0
                source: root.splashSource
                sourceSize.width: 310
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
            IconImage {
                id: splashImage
                anchors.horizontalCenter: parent.horizontalCenter
                // Until the theme gives the splash picture.
                visible: String(root.splashSource).length === 0
                name: "preferences-desktop-wallpaper-symbolic"
                // The linter reads Qt.size() as QSizeF, not QSize.
                sourceSize: Qt.size(96, 96) // qmllint disable type
                color: splash.palette.windowText
                Accessible.ignored: true
                Connections {
                    target: root
                    // A new contrast: the picture is looked up again.
                    function onSplashImageRefreshRequested() {
                        const name = splashImage.name
                        splashImage.name = ""
                        splashImage.name = name
                    }
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Strings.get("AppStoreName")
                font.pixelSize: 22
            }
            BusyRing {
                anchors.horizontalCenter: parent.horizontalCenter
                running: splash.visible
                Accessible.name: Strings.get("Shell_Starting")
            }
        }
    }
}
