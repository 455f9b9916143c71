import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing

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
    Component {
        id: lockscreen
        LockscreenPage { width: 1000; height: 800 }
    }
    DialogHost { id: dialogs }
    TestDesktop { id: desktop }
    // The session's own desktop again after each case.
    function cleanup() { desktop.restore() }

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
        // What the page shows instead: that the desktop decides.
        verify(find(page, "systemSourceNote").visible)
        compare(find(page, "systemSourceNote").text, Strings.get("TargetPage_SystemSource/Background"))
        pickSource(page, 3)
        verify(!find(page, "systemSourceNote").visible)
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

    // Each settings row opens the desktop's own panel for its target; a
    // desktop without one says so in a message.
    function test_aSystemSettingsRowOpensTheDesktopsPanelOrSaysThereIsNone_data() {
        return [
            { tag: "background", page: background, row: "SystemBackgroundSettings", panel: "background" },
            { tag: "colours", page: background, row: "SystemAccentColorSettings", panel: "background" },
            { tag: "lock screen", page: lockscreen, row: "SystemLockscreenSettings", panel: "lock" },
        ]
    }
    function test_aSystemSettingsRowOpensTheDesktopsPanelOrSaysThereIsNone(data) {
        const page = createTemporaryObject(data.page, this)
        waitForRendering(page)
        const row = find(page, "systemSettingsRow_" + data.row)
        verify(row && row.visible, data.row)
        // The rows are below the fold: pressed from the keyboard.
        row.forceActiveFocus()
        desktop.use("GNOME")
        keyClick(Qt.Key_Space)
        tryCompare(desktop, "startedPanel", data.panel, 5000)

        desktop.use("XFCE")
        keyClick(Qt.Key_Space)
        tryVerify(() => DialogPresenter.current !== null, 5000, "no message said there is no panel")
        compare(DialogPresenter.current.viewModel.message, Strings.get("SystemSettingsUnavailable/Message"))
        compare(desktop.startedPanel, "")
        DialogPresenter.current.hide()
        tryVerify(() => !dialogs.visible)
    }

    // A desktop without a lock-screen picture of its own: one sentence says
    // so and that the choice is kept; nothing offers to apply now; the choice
    // is stored all the same.
    function test_aDesktopWithoutALockScreenPictureKeepsTheChoiceAndOffersNoApply() {
        desktop.showLockscreenPicture(false)
        const page = createTemporaryObject(lockscreen, this)
        waitForRendering(page)
        const bar = find(page, "notShownBar")
        tryVerify(() => bar.visible, 5000, "the page never said the desktop shows none")
        compare(bar.title, Strings.get("TargetPage_LockscreenNotShown"))
        compare(bar.message, "")
        pickSource(page, 3)
        const apply = find(page, "applyNowButton")
        verify(apply.visible)
        verify(!apply.enabled)
        compare(apply.Accessible.description, Strings.get("TargetPage_LockscreenNotShown"))
        page.Closing()
        const again = createTemporaryObject(lockscreen, this)
        compare(again.viewModel.selectedSourceItem.key, 3)
        compare(desktop.picturesHanded(), 0)
        again.Closing()
        desktop.showLockscreenPicture(true)
        const shown = createTemporaryObject(lockscreen, this)
        waitForRendering(shown)
        wait(200)
        verify(!find(shown, "notShownBar").visible)
        verify(find(shown, "applyNowButton").enabled)
    }

    // The fill colour's picker shows the stored colour also when it changes
    // after the page opened, and writes what the person picks.
    function test_theFillColourPickerFollowsTheStoredColourBothWays() {
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 0)
        const fit = find(page, "fitBox")
        const items = page.viewModel.pictureFitItems
        for (let i = 0; i < items.length; ++i)
            if (items[i].key === 1) fit.activated(i)
        verify(page.viewModel.needFillColor)
        const picker = find(page, "fillPicker")
        verify(picker)
        page.viewModel.fillColor = "#204060"
        compare(picker.hex, "#204060")
        picker.setHex("#A0B0C0")
        picker.colorEdited()
        compare(picker.colorToHex(page.viewModel.fillColor), "#A0B0C0")
    }
}
