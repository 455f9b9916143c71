import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "Shell"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: rootFrame
        RootFrame {}
    }

    // Page entries by key, in menu order.
    readonly property var entries: [
        { key: 2, page: "BackgroundPage" },
        { key: 3, page: "LockscreenPage" },
        { key: 4, page: "BingImagePage" },
        { key: 5, page: "WinSpotlightImagePage" },
        { key: 6, page: "NetworkPage" },
        { key: 1, page: "AboutPage" },
        { key: 400, page: "DonationPage" }
    ]

    function shell(width) {
        const frame = createTemporaryObject(rootFrame, testCase, { width: width, height: 700 })
        verify(frame !== null)
        frame.DismissSplashScreen()
        tryCompare(frame, "navigationVisible", true)
        verify(frame.isInitialized)
        return frame
    }
    function part(frame, name) {
        const item = findChild(frame, name)
        verify(item !== null, name)
        return item
    }
    function shownPage(frame) {
        return part(frame, "contentStack").currentItem
    }

    function test_everyEntryShowsItsPageAndIsSelected() {
        const frame = shell(1000)
        // The first page comes up with the shell.
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        for (const e of entries) {
            const entry = part(frame, "menuEntry_" + e.key)
            compare(entry.Accessible.role, Accessible.ListItem)
            compare(entry.Accessible.name, entry.item.name)
            verify(entry.text.length > 0)
            mouseClick(entry)
            tryVerify(() => shownPage(frame).pageType === e.page, 2000, e.page)
            verify(entry.item.isSelected, e.page)
            verify(entry.highlighted)
            // The placeholder names the page it stands for.
            const text = findChild(shownPage(frame), "placeholderText")
            verify(text !== null && text.text.indexOf(e.page) >= 0)
        }
        compare(part(frame, "backButton").Accessible.role, Accessible.Button)
    }

    function test_escGoesBackAlongTheTrail() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        mouseClick(part(frame, "menuEntry_3"))
        mouseClick(part(frame, "menuEntry_6"))
        tryVerify(() => shownPage(frame).pageType === "NetworkPage")
        const back = part(frame, "backButton")
        verify(back.visible)

        frame.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        tryVerify(() => shownPage(frame).pageType === "LockscreenPage")
        verify(part(frame, "menuEntry_3").item.isSelected)
        keyClick(Qt.Key_Left, Qt.AltModifier)
        tryVerify(() => shownPage(frame).pageType === "BackgroundPage")
        verify(part(frame, "menuEntry_2").item.isSelected)
        tryVerify(() => !back.visible)
        // The first page has nothing behind it.
        keyClick(Qt.Key_Escape)
        compare(shownPage(frame).pageType, "BackgroundPage")
    }

    function test_theBackButtonGoesBack() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        mouseClick(part(frame, "menuEntry_1"))
        tryVerify(() => shownPage(frame).pageType === "AboutPage")
        mouseClick(part(frame, "backButton"))
        tryVerify(() => shownPage(frame).pageType === "BackgroundPage")
    }

    function test_aNarrowWindowHasThePaneInADrawer() {
        const frame = shell(600)
        const drawer = part(frame, "drawer")
        const pane = part(frame, "pane")
        compare(pane.parent, drawer.contentItem)
        const menuButton = part(frame, "menuButton")
        verify(menuButton.visible)
        compare(menuButton.Accessible.role, Accessible.Button)
        verify(!drawer.opened)

        mouseClick(menuButton)
        tryCompare(drawer, "opened", true)
        const entry = part(frame, "menuEntry_6")
        mouseClick(entry)
        tryVerify(() => shownPage(frame).pageType === "NetworkPage")
        tryCompare(drawer, "opened", false)
        verify(entry.item.isSelected)

        // Wide again: the pane is back beside the content.
        frame.width = 1000
        verify(!menuButton.visible)
        verify(pane.parent !== drawer.contentItem)
    }

    function test_theContextMenuPinsAndUnpins() {
        const frame = shell(1000)
        const entry = part(frame, "menuEntry_6")
        const menu = part(frame, "contextMenu")
        const pin = part(frame, "pinMenuItem")
        const unpin = part(frame, "unpinMenuItem")
        const control = frame.navigation

        mouseClick(entry, entry.width / 2, entry.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        verify(pin.visible)
        verify(!unpin.visible)
        mouseClick(pin)
        tryCompare(menu, "opened", false)
        // The pin state is read from the launcher each time the menu opens.
        tryVerify(() => { control.contextMenuOpening(); return entry.item.isPin }, 5000)

        mouseClick(entry, entry.width / 2, entry.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        verify(!pin.visible)
        verify(unpin.visible)
        mouseClick(unpin)
        tryCompare(menu, "opened", false)
        tryVerify(() => { control.contextMenuOpening(); return !entry.item.isPin }, 5000)
    }

    function test_theSplashCoversTheShellUntilDismissed() {
        const frame = createTemporaryObject(rootFrame, testCase, { width: 800, height: 600 })
        verify(part(frame, "splash").visible)
        verify(!part(frame, "navigationControl").visible)
        // Ready once the shell has loaded, splash or not.
        verify(frame.isInitialized)
        frame.DismissSplashScreen()
        tryVerify(() => !part(frame, "splash").visible)
    }
}
