import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing
import "../pages/PageItems.js" as PageItems

// The mock desktop over the background page's preview, in the real shell,
// in each look the desktop can ask for: its panels follow the desktop's
// light or dark look, and in high contrast keep to the page's own colours.
TestCase {
    id: testCase
    name: "PreviewLook"
    width: 100
    height: 100
    visible: true
    when: windowShown

    DesktopLook { id: look }
    StoredSettings { id: store }

    Component {
        id: programWindow
        ProgramWindow {
            width: 1280
            height: 900
            visible: true
            RootFrame {
                anchors.fill: parent
                Component.onCompleted: DismissSplashScreen()
            }
        }
    }

    // The shown item of that name in the visual tree.
    function shown(root, name) { return PageItems.findShown(root, name) }
    function part(window, name) { return PageItems.shownPart(testCase, window.contentItem.parent, name, 10000) }
    function same(a, b) { return Qt.colorEqual(a, b) }

    function init() {
        // A slideshow: the page shows its preview with the desktop layer.
        store.setValue("BackgroundSettings", "SelectedOption", 3, "int")
    }
    function cleanup() {
        verify(look.set(false, false))
    }

    function test_theMockDesktopFollowsTheLook_data() {
        return [
            { tag: "light", dark: false, high: false, panel: Qt.rgba(238 / 255, 238 / 255, 238 / 255, 244 / 255) },
            { tag: "dark", dark: true, high: false, panel: Qt.rgba(16 / 255, 16 / 255, 16 / 255, 244 / 255) },
            { tag: "light, high contrast", dark: false, high: true },
            { tag: "dark, high contrast", dark: true, high: true }
        ]
    }

    function test_theMockDesktopFollowsTheLook(data) {
        verify(look.set(data.dark, data.high), "the window follows the desktop's look")
        const window = createTemporaryObject(programWindow, testCase)
        verify(window !== null)
        const stack = part(window, "contentStack")
        tryVerify(() => stack.currentItem && stack.currentItem.pageType === "BackgroundPage" && !stack.busy, 10000)
        const taskbar = part(window, "mockTaskbar")
        const start = part(window, "mockStartMenu")
        const line = shown(start, "mockStartMenuLine")
        verify(line !== null)
        if (data.high) {
            const page = window.palette.window
            const text = window.palette.windowText
            tryVerify(() => same(taskbar.color, page), 5000, `the taskbar ${taskbar.color} in the page's ${page}`)
            verify(same(start.color, page), `the Start menu ${start.color} in the page's ${page}`)
            verify(same(line.color, text), `the Start menu's text ${line.color} in the page's ${text}`)
            // Panels in the page's colour keep their edges on a stage of the same colour.
            for (const panel of [taskbar, start]) {
                verify(panel.border.width > 0, `${panel.objectName} has a rim`)
                verify(same(panel.border.color, text), `${panel.objectName}'s rim in the text colour`)
            }
        } else {
            tryVerify(() => same(taskbar.color, data.panel), 5000, `the taskbar ${taskbar.color}, not ${data.panel}`)
            verify(!same(start.color, window.palette.window), "the Start menu keeps the desktop's own panel colour")
            compare(taskbar.border.width, 0)
        }
    }
}
