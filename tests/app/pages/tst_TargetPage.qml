import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages

// The desktop-background page over its real view model and settings. No
// choice here needs the network: the online sources are left alone.
TestCase {
    name: "TargetPage"
    visible: true
    width: 1000
    height: 800
    when: windowShown

    Component {
        id: background
        BackgroundPage { width: 1000; height: 800 }
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const kids = item.children !== undefined ? item.children : []
        for (let i = 0; i < kids.length; ++i) {
            const found = find(kids[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return find(item.contentItem, name)
        return null
    }
    function choose(page, key) {
        const items = page.viewModel.sourceItems
        for (let i = 0; i < items.length; ++i)
            if (items[i].key === key) return i
        return -1
    }
    // PictureSourceOption: Photo 0, Slideshow 3, System 6.
    function pickSource(page, key) {
        const box = find(page, "sourceBox")
        box.activated(choose(page, key))
        return box
    }

    // Tab to a control below the shown part of the page scrolls it into view.
    function test_theKeyboardsControlIsScrolledIntoView() {
        const page = createTemporaryObject(background, this, { height: 200 })
        waitForRendering(page)
        pickSource(page, 3)
        const scroll = find(page, "pageScroll")
        const flick = scroll.contentItem
        const inside = (item) => { for (let at = item; at; at = at.parent) if (at === scroll) return true; return false }
        // The page's last control in the keyboard's order (the order comes round again).
        let last = null
        let lowest = -1
        let item = page.nextItemInFocusChain(true)
        const first = item
        for (let i = 0; item && i < 300; ++i) {
            if (inside(item) && item.visible) {
                const y = item.mapToItem(flick.contentItem, 0, 0).y
                if (y > lowest) { lowest = y; last = item }
            }
            item = item.nextItemInFocusChain(true)
            if (item === first) break
        }
        verify(last, "the page has controls Tab reaches")
        compare(flick.contentY, 0)
        last.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => flick.contentY > 0, 2000, "the page scrolled")
        const at = last.mapToItem(scroll, 0, 0)
        verify(at.y >= 0 && at.y + last.height <= scroll.height, "the control is in view: " + at.y)
    }

    function test_theSystemsOwnSourceHidesWhatItHides() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 6)
        verify(page.viewModel.isSystemOptionSelected)
        verify(!find(page, "scheduleGroup").visible)
        verify(!find(page, "overlayRow").visible)
        verify(!find(page, "preview").parent.parent.visible)
        pickSource(page, 3)
        verify(find(page, "scheduleGroup").visible)
        verify(find(page, "slideshowGroup").visible)
    }

    // A group whose rows the choice hides all goes with them, header and all.
    function test_aGroupWithNothingToShowIsHidden() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 0)
        verify(page.viewModel.isPhotoOptionSelected)
        verify(!find(page, "scheduleGroup").visible)
        verify(find(page, "photoGroup").visible)
        pickSource(page, 3)
        verify(find(page, "scheduleGroup").visible)
        verify(find(page, "nextRunRow").visible)
    }

    function test_aComboPickShowsWhatTheViewModelKept() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        const box = pickSource(page, 0)
        compare(page.viewModel.selectedSourceItem.key, 0)
        compare(box.currentIndex, choose(page, 0))
        compare(box.currentText, page.viewModel.selectedSourceItem.name)
    }

    function test_widePreviewNeedsRoomFor320PixelsOfSettings() {
        const page = createTemporaryObject(background, this)
        pickSource(page, 0)
        page.width = 640
        verify(page.widePreview)
        page.width = 639
        verify(!page.widePreview)
    }

    function test_thePauseMenuOffersTheGroupThatApplies() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 3)
        const pause = find(page, "pauseButton")
        verify(find(page, "pauseRow").visible)
        compare(pause.model.length, 11)
        // Pause for two weeks, then the menu adds to the pause or resumes.
        page.viewModel.pauseButtonCommand.execute("TwoWeeks")
        compare(pause.model.length, 12)
        compare(pause.text, Strings.get("PauseResume/Text"))
        compare(pause.model[11], Strings.get("PauseResume/Text"))
    }

    function test_nothingIsWrittenAfterClosing() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 0)
        page.Closing()
        pickSource(page, 3)
        compare(page.viewModel.selectedSourceItem.key, 0)
    }
}
