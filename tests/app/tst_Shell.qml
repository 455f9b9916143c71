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
    // Delegates come with the list's first layout: wait for them.
    function part(frame, name) {
        tryVerify(() => findChild(frame, name) !== null, 2000, name)
        return findChild(frame, name)
    }
    function menuEntry(frame, key) {
        return part(part(frame, "menuList"), "menuEntry_" + key)
    }
    function shownPage(frame) {
        return part(frame, "contentStack").currentItem
    }

    function test_everyEntryShowsItsPageAndIsSelected() {
        const frame = shell(1000)
        // The first page comes up with the shell.
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        for (const e of entries) {
            const delegate = menuEntry(frame, e.key)
            // Where nothing can be given, the donation entry is left out.
            if (e.page === "DonationPage" && !Capabilities.purchases) {
                verify(!delegate.visible)
                continue
            }
            compare(delegate.Accessible.role, Accessible.ListItem)
            compare(delegate.Accessible.name, delegate.item.name)
            verify(delegate.text.length > 0)
            mouseClick(delegate)
            tryVerify(() => shownPage(frame).pageType === e.page, 2000, e.page)
            verify(delegate.item.isSelected, e.page)
            verify(delegate.highlighted)
            // A page not built yet is a placeholder that names the page it stands for.
            const text = findChild(shownPage(frame), "placeholderText")
            verify(text === null || text.text.indexOf(e.page) >= 0)
        }
        compare(part(frame, "backButton").Accessible.role, Accessible.Button)
    }

    // The keyboard's place in the page list shows; a click leaves no mark.
    function test_theFocusedEntryIsMarked() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        const first = menuEntry(frame, entries[0].key)
        const second = menuEntry(frame, entries[1].key)
        mouseClick(first)
        verify(!findChild(first, "focusMark").visible)
        first.forceActiveFocus(Qt.TabFocusReason)
        verify(findChild(first, "focusMark").visible)
        keyClick(Qt.Key_Tab)
        tryVerify(() => !findChild(first, "focusMark").visible)
        verify(second.activeFocus === findChild(second, "focusMark").visible)
    }

    function test_escGoesBackAlongTheTrail() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        mouseClick(menuEntry(frame, 3))
        mouseClick(menuEntry(frame, 6))
        tryVerify(() => shownPage(frame).pageType === "NetworkPage")
        const back = part(frame, "backButton")
        verify(back.visible)

        keyClick(Qt.Key_Escape)
        tryVerify(() => shownPage(frame).pageType === "LockscreenPage")
        verify(menuEntry(frame, 3).item.isSelected)
        keyClick(Qt.Key_Left, Qt.AltModifier)
        tryVerify(() => shownPage(frame).pageType === "BackgroundPage")
        // The mouse's back button too.
        mouseClick(menuEntry(frame, 1))
        tryVerify(() => shownPage(frame).pageType === "AboutPage")
        mouseClick(frame, frame.width / 2, frame.height / 2, Qt.BackButton)
        tryVerify(() => shownPage(frame).pageType === "BackgroundPage")
        verify(menuEntry(frame, 2).item.isSelected)
        tryVerify(() => !back.visible)
        // The first page has nothing behind it.
        keyClick(Qt.Key_Escape)
        compare(shownPage(frame).pageType, "BackgroundPage")
    }

    function test_theKeyboardOpensEntries() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        const network = menuEntry(frame, 6)
        network.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => shownPage(frame).pageType === "NetworkPage")
        menuEntry(frame, 1).forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryVerify(() => shownPage(frame).pageType === "AboutPage")
        verify(menuEntry(frame, 1).activeFocusOnTab)
    }

    function test_theBackButtonGoesBack() {
        const frame = shell(1000)
        tryVerify(() => shownPage(frame) && shownPage(frame).pageType === "BackgroundPage")
        mouseClick(menuEntry(frame, 1))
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
        const delegate = menuEntry(frame, 6)
        mouseClick(delegate)
        tryVerify(() => shownPage(frame).pageType === "NetworkPage")
        tryCompare(drawer, "opened", false)
        verify(delegate.item.isSelected)

        // Wide again: the pane is back beside the content.
        frame.width = 1000
        verify(!menuButton.visible)
        verify(pane.parent !== drawer.contentItem)
    }

    function test_theContextMenuPinsAndUnpins() {
        const frame = shell(1000)
        const delegate = menuEntry(frame, 6)
        const menu = part(frame, "contextMenu")
        const pin = part(frame, "pinMenuItem")
        const unpin = part(frame, "unpinMenuItem")
        const control = frame.navigation

        mouseClick(delegate, delegate.width / 2, delegate.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        verify(pin.visible)
        verify(!unpin.visible)
        mouseClick(pin)
        tryCompare(menu, "opened", false)
        // The pin state is read from the launcher each time the menu opens.
        tryVerify(() => { control.contextMenuOpening(); return delegate.item.isPin }, 5000)

        mouseClick(delegate, delegate.width / 2, delegate.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        verify(!pin.visible)
        verify(unpin.visible)
        mouseClick(unpin)
        tryCompare(menu, "opened", false)
        tryVerify(() => { control.contextMenuOpening(); return !delegate.item.isPin }, 5000)
    }

    function test_opens() {
        const frame = createTemporaryObject(rootFrame, this, { width: 800, height: 600 })
        verify(frame !== null)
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
