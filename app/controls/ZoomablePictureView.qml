import QtQuick
import QtQuick.Controls
import Brightmere

// A picture that can be zoomed and moved. The smallest zoom shows it whole;
// the wheel with Ctrl, pinching, "+", "-" and "0" zoom; arrows and dragging
// move it.
Control {
    id: root

    property alias source: picture.source
    // Decoding off the GUI thread, unless told otherwise.
    property alias asynchronous: picture.asynchronous
    readonly property alias status: picture.status
    property real zoomFactor: 1
    // The picture is shown whole and stays so as the view or picture changes.
    property bool fitted: true
    // False: the fitted zoom shows the whole picture; true: the picture fills
    // the view's width (taller pictures scroll), down to a tenth of its size.
    property bool fillWidth: false
    // A left tap, and a double one, at a point of the view.
    signal pictureTapped(real x, real y)
    signal pictureDoubleTapped(real x, real y)
    // The zoom of the fitted picture, and the least one.
    readonly property real minZoomFactor: picture.implicitWidth > 0 && picture.implicitHeight > 0 && width > 0 && height > 0
        ? (fillWidth ? Math.max(0.1, width / picture.implicitWidth)
                     : Math.min(1, Math.min(width / picture.implicitWidth, height / picture.implicitHeight))) : 1
    property real maxZoomFactor: 8
    property string accessibleName: Strings.get("ZoomablePictureView_Name")
    readonly property alias flickable: flick

    // Moves to the offsets (in zoomed pixels) at the zoom; false when the
    // zoom had to be brought into range.
    function changeView(horizontalOffset, verticalOffset, zoom, disableAnimation) {
        const wanted = zoom === undefined || zoom === null ? zoomFactor : zoom
        const z = Math.max(minZoomFactor, Math.min(maxZoomFactor, wanted))
        animated = !disableAnimation
        zoomFactor = z
        fitted = z === minZoomFactor
        flick.contentX = clampX(horizontalOffset === undefined || horizontalOffset === null ? flick.contentX : horizontalOffset)
        flick.contentY = clampY(verticalOffset === undefined || verticalOffset === null ? flick.contentY : verticalOffset)
        animated = false
        return z === wanted
    }
    // Zooms by a factor around a point of the view.
    function zoomAt(factor, px, py) {
        const old = zoomFactor
        const z = Math.max(minZoomFactor, Math.min(maxZoomFactor, old * factor))
        const cx = (flick.contentX + px) / old * z - px
        const cy = (flick.contentY + py) / old * z - py
        changeView(cx, cy, z, true)
    }
    function clampX(x) { return Math.max(0, Math.min(x, flick.contentWidth - flick.width)) }
    function clampY(y) { return Math.max(0, Math.min(y, flick.contentHeight - flick.height)) }

    property bool animated: false
    onMinZoomFactorChanged: if (fitted || zoomFactor < minZoomFactor) zoomFactor = minZoomFactor

    // The picture speaks and takes the focus through its Flickable, a plain
    // item: Qt 6.4 would tell this Control itself as a "filler".
    Accessible.ignored: true
    readonly property alias accessibleItem: flick
    onActiveFocusChanged: if (activeFocus) flick.forceActiveFocus()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) zoomAt(1.25, width / 2, height / 2)
        else if (event.key === Qt.Key_Minus) zoomAt(0.8, width / 2, height / 2)
        else if (event.key === Qt.Key_0) changeView(0, 0, minZoomFactor, true)
        else if (event.key === Qt.Key_Left) flick.contentX = clampX(flick.contentX - 40)
        else if (event.key === Qt.Key_Right) flick.contentX = clampX(flick.contentX + 40)
        else if (event.key === Qt.Key_Up) flick.contentY = clampY(flick.contentY - 40)
        else if (event.key === Qt.Key_Down) flick.contentY = clampY(flick.contentY + 40)
        else return
        event.accepted = true
    }

    padding: 0
    background: Rectangle { color: root.palette.window }
    contentItem: Flickable {
        id: flick
        clip: true
        focus: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Graphic
        Accessible.name: root.accessibleName
        Accessible.description: Strings.format("ZoomablePictureView_Zoom", [Math.round(root.zoomFactor * 100)])
        contentWidth: Math.max(width, picture.implicitWidth * root.zoomFactor)
        contentHeight: Math.max(height, picture.implicitHeight * root.zoomFactor)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Image {
            id: picture
            objectName: "ZoomedPicture"
            asynchronous: true
            width: implicitWidth * root.zoomFactor
            height: implicitHeight * root.zoomFactor
            x: Math.max(0, (flick.contentWidth - width) / 2)
            y: Math.max(0, (flick.contentHeight - height) / 2)
            smooth: true
            mipmap: true
        }

        // Inside the Flickable: it takes the presses it sees first, so a
        // handler on the view itself would never hear of a tap.
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onSingleTapped: (point) => root.pictureTapped(point.position.x - flick.contentX, point.position.y - flick.contentY)
            onDoubleTapped: (point) => root.pictureDoubleTapped(point.position.x - flick.contentX, point.position.y - flick.contentY)
        }
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            onWheel: (event) => root.zoomAt(event.angleDelta.y > 0 ? 1.1 : 1 / 1.1, event.x, event.y)
        }
        PinchHandler {
            target: null
            onActiveScaleChanged: {
                const factor = activeScale / root._lastScale
                root._lastScale = activeScale
                root.zoomAt(factor, centroid.position.x, centroid.position.y)
            }
            onActiveChanged: root._lastScale = 1
        }
    }
    property real _lastScale: 1
}
