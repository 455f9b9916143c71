import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing

// A message shown while the program's window is still being made, in that
// window's own dialog host: the message box takes the window's width as the
// window gets it, and follows it as the window is resized.
TestCase {
    id: testCase
    name: "MessageDialogInTheWindow"
    when: windowShown

    Component {
        id: programWindow
        Main { visible: false }
    }

    MessageDialogProbe {
        id: probe
    }

    readonly property string message: "The folder of your pictures cannot be reached. Check that the disk it is on "
                                      + "is plugged in, then try again; until then the pictures shown stay as they are."

    function findByText(item, text) {
        if (item.text === text && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    function cleanup() {
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        tryVerify(() => DialogPresenter.current === null)
    }

    function test_theMessageBoxFollowsTheWindowsWidth() {
        const window = createTemporaryObject(programWindow, testCase)
        verify(window !== null)
        // Shown before the window is.
        probe.showMessage("Folder unavailable", testCase.message)
        tryVerify(() => DialogPresenter.current !== null, 5000)
        window.width = 1100
        window.height = 720
        window.visible = true
        tryVerify(() => findByText(window.Overlay.overlay, testCase.message) !== null, 5000, "the message is drawn")
        const text = findByText(window.Overlay.overlay, testCase.message)
        const surface = findChild(window.Overlay.overlay, "dialogSurface")
        verify(surface !== null)

        for (const width of [1100, 400, 700, 360, 1000]) {
            window.width = width
            const expected = DialogPresenter.current.contentWidthFor(width)
            tryCompare(text, "width", expected, 5000, "the message box in a window " + width + " wide")
            waitForRendering(window.contentItem)
            verify(surface.width <= width, "the dialog keeps inside a window " + width + " wide: " + surface.width)
            verify(surface.height > text.height, "the dialog holds the message")
        }
        DialogPresenter.current.hide()
        tryVerify(() => probe.finished, 5000)
    }
}
