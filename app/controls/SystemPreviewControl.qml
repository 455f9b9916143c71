import QtQuick
import QtQuick.Controls
import Brightmere

// The live preview of a target: the picture the chosen source shows there,
// under a small mock of the desktop (taskbar, Start menu, a window) or of
// the lock screen (clock and date). New pictures cross-fade in; the first
// picture of the process comes in after a short introduction.
Control {
    id: root

    property alias target: controller.target
    property alias mode: controller.mode
    property alias hasSystemLayer: controller.hasSystemLayer
    readonly property alias controller: controller
    // The image that shows the current picture.
    readonly property Image pictureImage: front
    // Where the picture is drawn in the control, and how many of the
    // control's pixels stand for one of the picture the target is given.
    readonly property rect pictureArea: Qt.rect(stage.x + imageA.x, stage.y + imageA.y, imageA.width, imageA.height)
    readonly property real pictureScale: controller.displaySize.width > 0 ? imageA.width / controller.displaySize.width : 1
    readonly property Image stagingImage: front === imageA ? imageB : imageA
    property int fadeDuration: 300

    // The element a connected animation starts from or ends on.
    function animationElement() { return String(front.source).length > 0 ? front : root }
    function prepareToAnimate(key) { controller.prepareToAnimate(key, animationElement()) }
    function animate(key) { controller.animate(key, animationElement()) }

    // A screen reader meets the preview through its stage, a plain item: Qt
    // 6.4 would tell this Control itself as a "filler", not as a picture.
    Accessible.ignored: true
    readonly property alias accessibleItem: stage

    implicitWidth: controller.previewSize.width > 0 ? controller.previewSize.width : 320
    implicitHeight: controller.previewSize.height > 0 ? controller.previewSize.height : 180
    padding: 0

    SystemPreviewController {
        id: controller
        lightTheme: root.palette.window.hslLightness > 0.5
        highContrast: WindowTheme.highContrast
        accentColor: root.palette.highlight
        pageBackground: root.palette.window
        pageText: root.palette.windowText
        onIntroRequested: (source) => {
            root.pendingSource = source
            intro.restart()
        }
        onFadeInRequested: (source) => root.showPicture(source)
        onCrossFadeRequested: (source) => root.showPicture(source)
    }

    Component.onCompleted: controller.load()
    Component.onDestruction: controller.unload()

    property Image front: imageA
    // A picture is shown or on its way in.
    readonly property bool showsPicture: String(imageA.source).length > 0 || String(imageB.source).length > 0
    // The lock screen's clock and date: bright with a shadow over a picture,
    // as the lock screen writes them; in the window's text colour on the
    // plain stage, where bright text would fade into a light look.
    readonly property color lockscreenTextColor: showsPicture ? palette.brightText : palette.windowText
    // In high contrast the mock panels wear the page's colours, which may be
    // the stage's own: a rim in the text colour keeps their edges.
    readonly property int panelRim: controller.highContrast ? 1 : 0
    property url pendingSource
    property bool waitingForDecode: false

    // Cross-fade to the source: the other image decodes it (off this
    // thread) below, then fades in over the current one.
    function showPicture(source) {
        fade.stop()
        if (source.toString().length === 0) {
            imageA.source = ""
            imageB.source = ""
            waitingForDecode = false
            return
        }
        const next = stagingImage
        next.opacity = 0
        next.z = 1
        front.z = 0
        next.source = source
        if (next.status === Image.Ready || next.status === Image.Error) {
            startFade(next)
        } else {
            waitingForDecode = true
        }
    }
    function startFade(next) {
        waitingForDecode = false
        fade.target = next
        fade.restart()
    }

    background: Rectangle {
        radius: 6
        color: Qt.darker(root.palette.window, 1.25)
        border.width: 1
        border.color: Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.2)
    }

    contentItem: Item {
        id: stage
        clip: true
        Accessible.role: Accessible.Graphic
        Accessible.name: controller.target === 2 ? Strings.get("SystemPreviewControl_LockscreenName")
                                                 : Strings.get("SystemPreviewControl_DesktopName")

        Image {
            id: imageA
            objectName: "PictureImageA"
            anchors.fill: parent
            anchors.margins: controller.pictureMargin
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            onStatusChanged: if (root.waitingForDecode && imageA === root.stagingImage && status !== Image.Loading) root.startFade(imageA)
        }
        Image {
            id: imageB
            objectName: "PictureImageB"
            anchors.fill: parent
            anchors.margins: controller.pictureMargin
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
            opacity: 0
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            onStatusChanged: if (root.waitingForDecode && imageB === root.stagingImage && status !== Image.Loading) root.startFade(imageB)
        }

        Loader {
            id: layer
            objectName: "SystemLayer"
            anchors.fill: parent
            anchors.margins: controller.pictureMargin
            z: 2
            sourceComponent: controller.systemLayerTemplate.startsWith("Background") ? desktopLayer
                           : controller.systemLayerTemplate.startsWith("Lockscreen") ? lockscreenLayer : null
        }

        // The stage is one picture to a screen reader: what it draws inside
        // (the spinner, the mock clock and date) tells it nothing.
        BusyIndicator {
            anchors.centerIn: parent
            z: 3
            Accessible.ignored: true
            running: root.waitingForDecode || intro.running
            visible: running
        }
    }

    NumberAnimation {
        id: fade
        property: "opacity"
        from: 0
        to: 1
        duration: root.fadeDuration
        easing.type: Easing.InOutQuad
        onFinished: {
            const old = root.front
            const next = fade.target
            if (old !== next) {
                old.source = ""
                old.opacity = 0
                root.front = next
            }
        }
    }

    // The first picture: the mock layer comes in, then the picture fades in.
    NumberAnimation {
        id: intro
        target: layer
        property: "opacity"
        from: 0
        to: 1
        duration: 250
        onFinished: controller.introFinished(root.pendingSource)
    }

    // Qt 6.4's Loader refuses to make these layers as bound components
    // ("outside its creation context"), so they reach the control's ids
    // through their context, which the linter reports as unqualified.
    // qmllint disable unqualified
    Component {
        id: desktopLayer
        Item {
            // A window of some program.
            Rectangle {
                x: parent.width * 0.34
                y: parent.height * 0.12
                width: parent.width * 0.5
                height: parent.height * 0.5
                radius: 3
                color: Qt.rgba(root.palette.window.r, root.palette.window.g, root.palette.window.b, 0.92)
                border.width: root.panelRim
                border.color: root.palette.windowText
                Rectangle {
                    // Inside the window's rim.
                    x: root.panelRim
                    y: root.panelRim
                    width: parent.width - 2 * root.panelRim
                    height: Math.max(6, parent.height * 0.12)
                    radius: 3
                    color: root.palette.window
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Repeater {
                            model: 3
                            Rectangle { width: 4; height: 4; radius: 2; color: root.palette.windowText; opacity: 0.6 }
                        }
                    }
                }
            }
            // The Start menu.
            Rectangle {
                objectName: "mockStartMenu"
                x: parent.width * 0.08
                width: parent.width * 0.3
                height: parent.height * 0.55
                anchors.bottom: taskbar.top
                anchors.bottomMargin: 4
                radius: 4
                color: controller.startMenuBackground
                border.width: root.panelRim
                border.color: controller.startMenuForeground
                Column {
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4
                    Repeater {
                        model: 4
                        Rectangle {
                            required property int index
                            objectName: "mockStartMenuLine"
                            width: parent.width * (0.9 - index * 0.15)
                            height: 3
                            radius: 1.5
                            color: controller.startMenuForeground
                        }
                    }
                }
            }
            Rectangle {
                id: taskbar
                objectName: "mockTaskbar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.max(8, parent.height * 0.075)
                color: controller.taskbarBackground
                border.width: root.panelRim
                border.color: controller.startMenuForeground
                Row {
                    anchors.centerIn: parent
                    spacing: 4
                    Repeater {
                        model: 5
                        Rectangle {
                            required property int index
                            width: taskbar.height * 0.55
                            height: width
                            radius: 2
                            color: controller.startMenuForeground
                            opacity: index === 0 ? 0.9 : 0.55
                        }
                    }
                }
            }
        }
    }

    Component {
        id: lockscreenLayer
        Item {
            Column {
                anchors.horizontalCenter: controller.newerLayout ? parent.horizontalCenter : undefined
                anchors.left: controller.newerLayout ? undefined : parent.left
                anchors.leftMargin: parent.width * 0.05
                y: controller.newerLayout ? parent.height * 0.1 : parent.height * 0.55
                spacing: 0
                Label {
                    objectName: "LockscreenTime"
                    Accessible.ignored: true
                    anchors.horizontalCenter: controller.newerLayout ? parent.horizontalCenter : undefined
                    text: controller.currentTimeText
                    font.pixelSize: controller.currentHourFontSize
                    font.weight: Font.DemiBold
                    color: root.lockscreenTextColor
                    style: root.showsPicture ? Text.Raised : Text.Normal
                    styleColor: Qt.rgba(0, 0, 0, 0.35)
                }
                Label {
                    objectName: "LockscreenDate"
                    Accessible.ignored: true
                    anchors.horizontalCenter: controller.newerLayout ? parent.horizontalCenter : undefined
                    text: controller.currentDateText
                    font.pixelSize: controller.currentDateFontSize
                    color: root.lockscreenTextColor
                    style: root.showsPicture ? Text.Raised : Text.Normal
                    styleColor: Qt.rgba(0, 0, 0, 0.35)
                }
            }
        }
    }
    // qmllint enable unqualified
}
