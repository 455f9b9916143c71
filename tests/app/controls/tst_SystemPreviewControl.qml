import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "SystemPreviewControl"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Canvas {
        id: drawing
        width: 320
        height: 180
        opacity: 0
        property color fill: "orange"
        onPaint: {
            const c = getContext("2d")
            c.fillStyle = fill
            c.fillRect(0, 0, width, height)
        }
    }
    function picture(colour) {
        drawing.fill = colour
        tryVerify(() => drawing.available)
        drawing.requestPaint()
        wait(50)
        return drawing.toDataURL("image/png")
    }

    Component { id: previewComponent; SystemPreviewControl { width: 330; height: 186; fadeDuration: 20 } }

    function test_desktopLayerAndCrossFade() {
        const preview = createTemporaryObject(previewComponent, testCase, { target: 0 })
        compare(preview.controller.systemLayerTemplate, "BackgroundSystemPreviewDesktopLayer")
        verify(findChild(preview, "SystemLayer").item !== null)
        const first = picture("orange")
        preview.showPicture(first)
        tryVerify(() => preview.pictureImage.source.toString() === first)
        tryVerify(() => preview.pictureImage.opacity === 1)
        const old = preview.pictureImage
        const second = picture("teal")
        preview.showPicture(second)
        tryVerify(() => preview.pictureImage.source.toString() === second)
        verify(preview.pictureImage !== old)
        tryVerify(() => old.source.toString() === "")
        preview.showPicture("")
        compare(preview.pictureImage.source.toString(), "")
        compare(preview.accessibleItem.Accessible.role, Accessible.Graphic)
        verify(preview.accessibleItem.Accessible.name.length > 0)
    }

    function test_lockScreenClockHasNoSeconds() {
        const preview = createTemporaryObject(previewComponent, testCase, { target: 2 })
        compare(preview.controller.systemLayerTemplate, "LockscreenSystemPreviewLayer")
        const time = findChild(preview, "LockscreenTime")
        verify(time !== null)
        verify(/^\d{1,2}[:.]\d{2}$/.test(time.text), time.text)
        verify(findChild(preview, "LockscreenDate").text.length > 0)
        preview.hasSystemLayer = false
        compare(preview.controller.systemLayerTemplate, "")
    }
}
