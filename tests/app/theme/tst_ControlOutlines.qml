import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing
import "../pages/PageItems.js" as PageItems

// The outlines of the window's buttons, drop-down lists and spin boxes as
// drawn in the real shell, in each look the desktop can ask for: every side
// stands 3:1 from the row the control stands on (a settings row, a dialog's
// surface), and the lists and menus they open still wear the window's colour.
TestCase {
    id: testCase
    name: "ControlOutlines"
    width: 100
    height: 100
    visible: true
    when: windowShown

    DesktopLook { id: look }
    StoredSettings { id: store }
    MessageDialogProbe { id: probe }

    Component {
        id: programWindow
        ProgramWindow {
            // Tall enough for every row of the page to show at once.
            width: 1280
            height: 1600
            visible: true
            RootFrame {
                anchors.fill: parent
                Component.onCompleted: DismissSplashScreen()
            }
        }
    }

    // The shown item of that name in the window's visual tree (popups too).
    // The shown item of that name in the visual tree.
    function shown(root, name) { return PageItems.findShown(root, name) }
    function part(window, name) { return PageItems.shownPart(testCase, window.contentItem.parent, name, 10000) }

    function luminance(c) {
        const f = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b)
    }
    function contrast(a, b) {
        const x = luminance(a), y = luminance(b)
        return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05)
    }
    // The colour of most of the points.
    function commonest(colours) {
        const counts = {}
        let best = colours[0], most = 0
        for (const c of colours) {
            const key = String(c)
            counts[key] = (counts[key] || 0) + 1
            if (counts[key] > most) { most = counts[key]; best = c }
        }
        return best
    }
    // The row around the control (a few pixels off each side) and the
    // contrast of its outline's weakest side against it, as drawn; each side
    // is read at its middle, on its outer two pixels.
    function outline(image, item) {
        const at = item.mapToItem(null, 0, 0)
        const x0 = Math.round(at.x), y0 = Math.round(at.y)
        const w = Math.round(item.width), h = Math.round(item.height)
        const mx = x0 + Math.floor(w / 2), my = y0 + Math.floor(h / 2)
        const row = commonest([image.pixel(x0 - 3, my), image.pixel(x0 + w + 2, my),
                               image.pixel(mx, y0 - 3), image.pixel(mx, y0 + h + 2)])
        const side = (points) => Math.max(...points.map(([x, y]) => contrast(image.pixel(x, y), row)))
        const sides = [side([[x0, my], [x0 + 1, my]]), side([[x0 + w - 1, my], [x0 + w - 2, my]]),
                       side([[mx, y0], [mx, y0 + 1]]), side([[mx, y0 + h - 1], [mx, y0 + h - 2]])]
        return { row: row, contrast: Math.min(...sides) }
    }

    function init() {
        // A slideshow that changes at a time of day: the page shows a
        // push button, drop-down lists, a split button and spin boxes.
        store.setValue("BackgroundSettings", "SelectedOption", 3, "int")
        store.setValue("BackgroundSettings", "SlideshowTimingOption", 14, "int")
    }
    function cleanup() {
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        verify(look.set(false, false))
    }

    function test_outlinesStandApartFromTheirRows_data() {
        return [
            { tag: "light", dark: false, high: false },
            { tag: "dark", dark: true, high: false },
            { tag: "light, high contrast", dark: false, high: true },
            { tag: "dark, high contrast", dark: true, high: true }
        ]
    }

    function test_outlinesStandApartFromTheirRows(data) {
        verify(look.set(data.dark, data.high), "the window follows the desktop's look")
        const window = createTemporaryObject(programWindow, testCase)
        verify(window !== null)
        verify(Qt.colorEqual(window.palette.window, WindowTheme.window))
        const stack = part(window, "contentStack")
        tryVerify(() => stack.currentItem && stack.currentItem.pageType === "BackgroundPage" && !stack.busy, 10000)

        // On the page's rows.
        const controls = [
            { name: "applyNowButton", kind: "button" },
            { name: "PrimaryButton", kind: "split button" },
            { name: "sourceBox", kind: "drop-down list" },
            { name: "intervalBox", kind: "drop-down list" },
            { name: "HourBox", kind: "spin box" },
            { name: "MinuteBox", kind: "spin box" }
        ].map((c) => Object.assign(c, { item: part(window, c.name) }))
        waitForRendering(window.contentItem)
        const table = []
        const measure = (image, c) => {
            const measured = outline(image, c.item)
            table.push({ line: `${data.tag} | ${c.kind} ${c.name} | row ${measured.row} | ${measured.contrast.toFixed(2)}:1`,
                         contrast: measured.contrast })
        }
        const page = grabImage(window.contentItem)
        for (const c of controls) measure(page, c)

        // On a dialog's surface: a button that is not the default one.
        probe.show("Update available", "A new version is ready.", "Install", "Not now", "Later",
                   ContentDialogTypes.Primary)
        const button = part(window, "dialogButton_" + ContentDialogTypes.Secondary)
        const surface = part(window, "dialogSurface")
        tryVerify(() => surface.parent.opacity === 1, 5000, "the dialog is in")
        waitForRendering(window.contentItem)
        measure(grabImage(window.contentItem), { name: button.objectName, kind: "dialog button", item: button })
        console.log("look | control | row | outline\n" + table.map((t) => t.line).join("\n"))
        for (const t of table)
            verify(t.contrast >= 3, t.line)

        // What the controls open wears the window's colour, not their rims'.
        DialogPresenter.current.hide()
        tryVerify(() => !DialogPresenter.current)
        const source = controls[2].item
        verify(Qt.colorEqual(source.popup.palette.window, WindowTheme.window), "the list")
        verify(Qt.colorEqual(source.popup.background.color, WindowTheme.window), "the list's background")
        const menu = findChild(part(window, "MenuButton"), "SplitMenu")
        verify(menu !== null)
        verify(Qt.colorEqual(menu.palette.window, WindowTheme.window), "the split button's menu")
    }
}
