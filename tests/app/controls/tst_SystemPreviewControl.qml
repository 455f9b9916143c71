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
        property int paints: 0
        onPainted: paints++
        onPaint: {
            const c = getContext("2d")
            c.fillStyle = fill
            c.fillRect(0, 0, width, height)
        }
    }
    function picture(colour) {
        drawing.fill = colour
        tryVerify(() => drawing.available)
        const before = drawing.paints
        drawing.requestPaint()
        tryVerify(() => drawing.paints > before)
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
        verify(/^\d{1,2}[:.\u2236]\d{2}$/.test(time.text), time.text)
        verify(findChild(preview, "LockscreenDate").text.length > 0)
        preview.hasSystemLayer = false
        compare(preview.controller.systemLayerTemplate, "")
    }

    // How far apart two colours are in lightness, as a ratio (1 to 21).
    function contrast(a, b) {
        const channel = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = (c) => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    // The clock and date read on the plain stage before a picture comes, in a
    // light look and a dark one, and over the picture once it is in.
    function test_lockScreenTextsReadWithAndWithoutAPicture_data() {
        return [
            { tag: "light", window: "#f6f5f4", windowText: "#241f31" },
            { tag: "dark", window: "#242424", windowText: "#f6f5f4" },
        ]
    }
    function test_lockScreenTextsReadWithAndWithoutAPicture(data) {
        const preview = createTemporaryObject(previewComponent, testCase, { target: 2 })
        preview.palette.window = data.window
        preview.palette.windowText = data.windowText
        const texts = [findChild(preview, "LockscreenTime"), findChild(preview, "LockscreenDate")]
        for (const text of texts) {
            verify(text !== null)
            const stage = preview.background.color
            verify(contrast(text.color, stage) >= 4.5, text.objectName + ": " + text.color + " on " + stage)
        }
        const teal = Qt.color("#006060")
        preview.showPicture(picture(teal))
        tryVerify(() => preview.pictureImage.opacity === 1)
        for (const text of texts)
            verify(contrast(text.color, teal) >= 4.5, text.objectName + ": " + text.color + " on the picture")
    }
}
