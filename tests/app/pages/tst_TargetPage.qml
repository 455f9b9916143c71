import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The desktop-background page (and, for what each row stores, the lock
// screen's) over its real view model and settings in the
// run's temporary home. The daily sources' services stand on a loopback
// server that answers 503, so their choices stay on this machine.
TestCase {
    id: testCase
    name: "TargetPage"
    visible: true
    width: 1000
    height: 1600
    when: windowShown

    DailySourceServer { id: server }
    StoredSettings { id: store }
    DialogHost { id: dialogs }
    TestDesktop { id: desktop }
    SlideshowProbe { id: folders }

    Component {
        id: background
        BackgroundPage { width: 1000; height: 1600 }
    }
    Component {
        id: lockscreen
        LockscreenPage { width: 1000; height: 1600 }
    }
    // The page a case opens and the settings it stores in; the desktop's unless a row says.
    readonly property var desktopTarget: ({ component: background, container: "BackgroundSettings" })
    property var target: desktopTarget
    function init() {
        target = desktopTarget
    }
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
        // What the page shows instead: that the desktop decides.
        verify(find(page, "systemSourceNote").visible)
        compare(find(page, "systemSourceNote").text, Strings.get("TargetPage_SystemSource/Background"))
        // The note sends a person to the desktop's settings below it: they are there.
        verify(find(page, "systemSettingsRow_SystemBackgroundSettings").visible)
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

    // The preview stands beside the settings while they keep 320 px, else above them.
    function test_thePreviewMovesAboveTheSettingsWhenTheyWouldBeNarrow() {
        const page = createTemporaryObject(background, this)
        pickSource(page, 0)
        const preview = find(page, "preview")
        const source = find(page, "sourceRow")
        const at = item => item.mapToItem(page, 0, 0)
        // The preview is as wide as the display makes it.
        verify(preview.implicitWidth > 0)
        page.width = preview.implicitWidth + 320
        waitForRendering(page)
        verify(at(preview).x >= at(source).x + source.width, "beside")
        verify(at(preview).y < at(source).y + source.height, "level with them")
        page.width = preview.implicitWidth + 319
        waitForRendering(page)
        verify(at(preview).y + preview.height <= at(source).y, "above")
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

    // ---- What each row stores, read back as the next visit reads it.

    // The keys the page's rows store, in the target's settings.
    readonly property var storedKeys: ["SelectedOption", "PictureFitOption", "HasOverlayDescription", "FillColor",
        "ChangeTimeSelectedOption", "CustomChangeTime", "SlideshowTimingOption", "IsRecursiveSlideshow",
        "IsRandomSlideshow", "DelayUpdateExpireDate"]
    // The roaming choice lives in the roaming part, the pause in the local one.
    function stored(key) {
        const part = { RoamingState: "roaming", DelayUpdateExpireDate: "local" }[key]
        return store.value(target.container, key, part || "")
    }
    function snapshot() {
        const values = {}
        for (const key of storedKeys) values[key] = String(stored(key))
        values.RoamingState = String(stored("RoamingState"))
        return values
    }
    // The page as the shell leaves it, and a new visit's page.
    function reopen(page) {
        page.Closing()
        page.destroy()
        wait(0)
        const fresh = createTemporaryObject(target.component, testCase)
        waitForRendering(fresh)
        return fresh
    }
    function itemOf(vm, list, key) {
        const items = vm[list]
        for (let i = 0; i < items.length; ++i)
            if (items[i].key === key) return items[i]
        return null
    }
    // What the test sets up before the row, through the view model.
    function prepare(vm, data) {
        if (data.source !== undefined) vm.selectedSourceItem = itemOf(vm, "sourceItems", data.source)
        if (data.fit !== undefined) vm.selectedPictureFitItem = itemOf(vm, "pictureFitItems", data.fit)
        if (data.changeTime !== undefined) vm.selectedChangeTimeItem = itemOf(vm, "changeTimeItems", data.changeTime)
    }
    function control(page, data) {
        const header = Strings.get(data.header)
        if (data.kind === "colour") {
            const expander = PageItems.findWhere(page, it => it.header === header && it.hasOwnProperty("expanded"))
            verify(expander, data.header)
            expander.expanded = true
            return PageItems.findWhere(expander, it => it.objectName === "HexField")
        }
        const row = PageItems.rowOf(page, header)
        verify(row, data.header)
        verify(row.visible, data.header + " is shown")
        const kinds = {
            combo: it => it.hasOwnProperty("currentIndex") && it.hasOwnProperty("textRole"),
            switch: it => it.hasOwnProperty("checked") && it.hasOwnProperty("trackColor"),
            time: it => it.hasOwnProperty("uses12Hours"),
        }
        const found = PageItems.findWhere(row, kinds[data.kind])
        verify(found, data.header + " has its control")
        return found
    }
    // A person's change of the row; gives what the store should hold then.
    function change(page, data, target) {
        const vm = page.viewModel
        if (data.kind === "combo") {
            target.forceActiveFocus()
            const before = target.currentIndex
            keyClick(before + 1 < target.count ? Qt.Key_Down : Qt.Key_Up)
            verify(target.currentIndex !== before, "the pick moved")
            return vm[data.selected].key
        }
        if (data.kind === "switch") {
            const was = target.checked
            mouseClick(target)
            compare(target.checked, !was)
            return !was
        }
        if (data.kind === "colour") {
            PageItems.typeInto(testCase, target, data.typed)
            return data.stored
        }
        // An hour later, or earlier, in the same half of the day: typed as the locale writes it.
        const was = vm.customChangeTime.getHours()
        const hour = was % 12 === 11 ? was - 1 : was + 1
        const box = PageItems.findByName(target, "HourBox")
        PageItems.typeInto(testCase, box.contentItem, box.textFromValue(target.uses12Hours ? ((hour + 11) % 12) + 1 : hour))
        return hour * 60 + vm.customChangeTime.getMinutes()
    }
    function shown(page, data) {
        const target = control(page, data)
        const vm = page.viewModel
        if (data.kind === "combo") return target.currentText === vm[data.selected].name ? vm[data.selected].key : "(" + target.currentText + ")"
        if (data.kind === "switch") return target.checked
        if (data.kind === "colour") return "#FF" + target.text.replace("#", "").toUpperCase()
        return vm.customChangeTime.getHours() * 60 + vm.customChangeTime.getMinutes()
    }

    function test_eachRowStoresWhatThePersonChose_data() {
        const rows = [
            { tag: "source", header: "TargetPage_Source/Header", kind: "combo", key: "SelectedOption", selected: "selectedSourceItem", source: 0 },
            { tag: "fit", header: "TargetPage_Fit/Header", kind: "combo", key: "PictureFitOption", selected: "selectedPictureFitItem", source: 0 },
            { tag: "text on the picture", header: "TargetPage_Overlay/Header", kind: "switch", key: "HasOverlayDescription", source: 0 },
            { tag: "fill colour", header: "TargetPage_FillColor/Header", kind: "colour", key: "FillColor", source: 0, fit: 1,
              typed: "#12AB9F", stored: "#FF12AB9F" },
            { tag: "change time", header: "TargetPage_ChangeTime/Header", kind: "combo", key: "ChangeTimeSelectedOption", selected: "selectedChangeTimeItem", source: 1 },
            { tag: "time of the change", header: "TargetPage_Time/Header", kind: "time", key: "CustomChangeTime", source: 1, changeTime: 1 },
            { tag: "slideshow interval", header: "TargetPage_Interval/Header", kind: "combo", key: "SlideshowTimingOption", selected: "selectedTimingItem", source: 3 },
            { tag: "subfolders", header: "TargetPage_Subfolders/Header", kind: "switch", key: "IsRecursiveSlideshow", source: 3 },
            { tag: "shuffle", header: "TargetPage_Shuffle/Header", kind: "switch", key: "IsRandomSlideshow", source: 3 },
        ]
        // The roaming row is there only where something syncs the roaming store.
        if (Capabilities.roaming)
            rows.push({ tag: "roaming", header: "TargetPage_Roaming/Header", kind: "switch", key: "RoamingState", source: 0 })
        // Both target pages, each over its own settings.
        const targets = [desktopTarget, { component: lockscreen, container: "LockscreenSettings" }]
        const cases = []
        for (const t of targets)
            for (const row of rows)
                cases.push(Object.assign({}, row, { tag: t.container + ", " + row.tag, target: t }))
        return cases
    }
    function test_eachRowStoresWhatThePersonChose(data) {
        target = data.target
        let page = createTemporaryObject(target.component, testCase)
        waitForRendering(page)
        prepare(page.viewModel, data)
        waitForRendering(page)
        const before = snapshot()
        const expected = change(page, data, control(page, data))

        // Stored under its own key, and nothing else of the page changed.
        compare(stored(data.key), expected, data.key)
        const after = snapshot()
        for (const key in before)
            if (key !== data.key) compare(after[key], before[key], key + " stays")

        // The next visit shows it.
        page = reopen(page)
        compare(shown(page, data), expected)
        compare(stored(data.key), expected, data.key)
    }

    function test_thePauseButtonStoresThePauseAndResumeTakesItAway() {
        let page = createTemporaryObject(background, testCase)
        waitForRendering(page)
        prepare(page.viewModel, { source: 3 })
        waitForRendering(page)
        compare(stored("DelayUpdateExpireDate"), undefined)
        const primary = PageItems.findByName(find(page, "pauseButton"), "PrimaryButton")
        verify(primary.visible)
        mouseClick(primary)
        const until = stored("DelayUpdateExpireDate")
        verify(until instanceof Date, "a pause is stored")
        const days = (until.getTime() - Date.now()) / 86400000
        verify(days > 6.9 && days < 7.1, "for a week: " + days)

        page = reopen(page)
        const pause = find(page, "pauseButton")
        compare(pause.text, Strings.get("PauseResume/Text"))
        mouseClick(PageItems.findByName(pause, "PrimaryButton"))
        compare(stored("DelayUpdateExpireDate"), undefined)
        page = reopen(page)
        verify(find(page, "pauseButton").text !== Strings.get("PauseResume/Text"))
    }

    // An apply that fails says so in the page's error bar, which the person
    // closes; the next failure shows it again, and it closes again.
    function test_theErrorBarOfAFailedApplyClosesEveryTime() {
        desktop.showLockscreenPicture(true)
        const page = createTemporaryObject(background, testCase)
        waitForRendering(page)
        const bar = find(page, "actionFailureBar")
        const apply = find(page, "applyNowButton")
        // The archive answers 503: choosing it applies nothing.
        pickSource(page, 1)
        for (let round = 1; round <= 2; ++round) {
            if (round > 1) {
                tryVerify(() => apply.enabled, 15000, "the last apply has ended")
                mouseClick(apply)
            }
            tryVerify(() => bar.visible, 15000, "no failure shown, round " + round)
            compare(bar.title, Strings.get("TargetPage_ApplyFailed"))
            waitForRendering(page)
            mouseClick(PageItems.findByName(bar, "InfoBarClose"))
            verify(!bar.visible, "the bar stays, round " + round)
            compare(page.viewModel.actionFailure, "")
        }
        tryVerify(() => !page.viewModel.isUpdating, 15000)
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
        tryVerify(() => desktop.settingsProgramEnded(), 5000, "the settings program outlived its start")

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

    // A picture of the user's own, shown by the slideshow's next step from
    // the page, shows its own description (the title a photo tool wrote into
    // it) above its file.
    function test_aLocalPictureShowsItsDescriptionAboveItsFile() {
        desktop.showLockscreenPicture(true)
        const folder = folders.picturesFolder() + "/Harbour"
        verify(folders.makeTaggedPicture(folder, "quay.jpg", "Boats at the quay").length > 0)
        folders.storeFolders([folder], [])
        const page = createTemporaryObject(background, this)
        waitForRendering(page)
        pickSource(page, 3)
        const next = find(page, "applyNowButton")
        tryVerify(() => next.visible && next.enabled, 20000)
        next.clicked()
        const description = find(page, "localDescription")
        tryVerify(() => description.visible, 20000, "the picture's description never showed")
        compare(description.text, "Boats at the quay")
        const file = find(page, "localFileName")
        verify(file.visible)
        compare(file.text, "quay.jpg")
        // Above its file, in the same column.
        tryVerify(() => file.mapToItem(page, 0, 0).y > description.mapToItem(page, 0, 0).y)
        // The desktop was handed the picture, not the machine's own desktop.
        tryVerify(() => desktop.picturesHanded() > 0, 20000)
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
