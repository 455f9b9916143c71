import QtQuick
import Brightmere

// Draws the window's shared-element transitions: a picture of the source
// element flies to where its destination is and fades into it. Put one over
// the window's content. An animation ends here when its flight is over;
// without this item it ends at once, and one that no page starts ends
// after its time-out (ConnectedAnimationService).
Item {
    id: root
    anchors.fill: parent
    z: 1000

    property var snapshot: null
    property rect fromRect
    property rect toRect
    property var current: null

    Component.onCompleted: ConnectedAnimationService.attachView()
    Component.onDestruction: ConnectedAnimationService.detachView()

    Connections {
        target: ConnectedAnimationService
        function onAnimationPrepared(animation) {
            const source = animation.source
            if (!source || source.width <= 0 || source.height <= 0) return
            const p = source.mapToItem(root, 0, 0)
            root.fromRect = Qt.rect(p.x, p.y, source.width, source.height)
            source.grabToImage((result) => { root.snapshot = result; ghost.source = result.url })
        }
        function onAnimationStarted(animation) {
            const destination = animation.destination
            if (!destination) { animation.complete(); return }
            const p = destination.mapToItem(root, 0, 0)
            root.toRect = Qt.rect(p.x, p.y, destination.width, destination.height)
            root.current = animation
            flight.restart()
        }
    }

    Image {
        id: ghost
        objectName: "TransitionGhost"
        visible: flight.running
        fillMode: Image.PreserveAspectCrop
    }

    ParallelAnimation {
        id: flight
        NumberAnimation { target: ghost; property: "x"; from: root.fromRect.x; to: root.toRect.x; duration: ConnectedAnimationService.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: ghost; property: "y"; from: root.fromRect.y; to: root.toRect.y; duration: ConnectedAnimationService.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: ghost; property: "width"; from: root.fromRect.width; to: root.toRect.width; duration: ConnectedAnimationService.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: ghost; property: "height"; from: root.fromRect.height; to: root.toRect.height; duration: ConnectedAnimationService.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: ghost; property: "opacity"; from: 1; to: 0.6; duration: ConnectedAnimationService.durationMs }
        onFinished: {
            const animation = root.current
            root.current = null
            ghost.source = ""
            root.snapshot = null
            if (animation) animation.complete()
        }
    }
}
