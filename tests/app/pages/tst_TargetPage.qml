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
        // The preview is as wide as the display makes it.
        const preview = find(page, "preview").implicitWidth
        verify(preview > 0)
        page.width = preview + 320
        verify(page.widePreview)
        page.width = preview + 319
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
