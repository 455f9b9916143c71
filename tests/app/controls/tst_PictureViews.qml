import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "PictureViews"
    width: 800
    height: 600
    visible: true
    when: windowShown

    // A picture of 1600 × 1200, as a data address.
    Canvas {
        id: drawing
        width: 1600
        height: 1200
        opacity: 0
        onPaint: {
            const c = getContext("2d")
            c.fillStyle = "steelblue"
            c.fillRect(0, 0, width, height)
            c.fillStyle = "orange"
            c.fillRect(100, 100, 400, 300)
        }
    }

    Component { id: viewComponent; ZoomablePictureView { width: 400; height: 300; asynchronous: false } }
    Component {
        id: pairComponent
        Item {
            anchors.fill: parent
            property alias source: source
            property alias destination: destination
            property alias transition: transition
            Rectangle { id: source; x: 10; y: 10; width: 100; height: 60; color: "red" }
            Rectangle { id: destination; x: 300; y: 200; width: 300; height: 180; color: "green" }
            SharedElementTransition { id: transition }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function pictureUrl() {
        tryVerify(() => drawing.available)
        drawing.requestPaint()
        tryVerify(() => drawing.toDataURL("image/png").length > 100)
        return drawing.toDataURL("image/png")
    }

    function test_zoomHasAFloorThatShowsTheWholePicture() {
        const view = createTemporaryObject(viewComponent, testCase, { source: pictureUrl() })
        tryCompare(view, "status", Image.Ready)
        // 1600 × 1200 into 400 × 300: a quarter.
        fuzzyCompare(view.minZoomFactor, 0.25, 0.001)
        fuzzyCompare(view.zoomFactor, 0.25, 0.001)
        verify(view.changeView(200, 100, 1, true))
        compare(view.zoomFactor, 1)
        compare(view.flickable.contentX, 200)
        compare(view.flickable.contentY, 100)
        // Out of range: brought back, and told.
        verify(!view.changeView(0, 0, 0.1, true))
        fuzzyCompare(view.zoomFactor, 0.25, 0.001)
        verify(!view.changeView(0, 0, 100, true))
        compare(view.zoomFactor, view.maxZoomFactor)
        // Offsets stay inside the picture.
        view.changeView(100000, 100000, 1, true)
        compare(view.flickable.contentX, 1600 - 400)
        compare(view.flickable.contentY, 1200 - 300)
    }

    function test_zoomByKeyboard() {
        const view = createTemporaryObject(viewComponent, testCase, { source: pictureUrl() })
        tryCompare(view, "status", Image.Ready)
        view.forceActiveFocus()
        keyClick(Qt.Key_Plus)
        fuzzyCompare(view.zoomFactor, 0.3125, 0.001)
        keyClick(Qt.Key_0)
        fuzzyCompare(view.zoomFactor, 0.25, 0.001)
        // The picture is what has the focus and what a screen reader names.
        verify(view.accessibleItem.activeFocus)
        verify(view.accessibleItem.Accessible.name.length > 0)
        compare(view.accessibleItem.Accessible.role, Accessible.Graphic)
    }

    function test_aTransitionFliesAndCompletes() {
        const pair = createTemporaryObject(pairComponent, testCase)
        ConnectedAnimationService.durationMs = 50
        const animation = ConnectedAnimationService.prepareToAnimate("shared", pair.source)
        const completed = createTemporaryObject(spyComponent, testCase, { target: animation, signalName: "completed" })
        verify(animation.tryStart(pair.destination))
        verify(!animation.tryStart(pair.destination))
        completed.wait(2000)
        compare(completed.count, 1)
        compare(ConnectedAnimationService.getAnimation("shared"), null)
    }

    function test_aTransitionNobodyStartsEndsAfterItsTimeOut() {
        ConnectedAnimationService.timeoutMs = 50
        const pair = createTemporaryObject(pairComponent, testCase)
        const animation = ConnectedAnimationService.prepareToAnimate("unused", pair.source)
        const completed = createTemporaryObject(spyComponent, testCase, { target: animation, signalName: "completed" })
        completed.wait(2000)
        compare(completed.count, 1)
        ConnectedAnimationService.timeoutMs = 3000
    }
}
