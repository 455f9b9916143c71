import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The pages of the daily archive and of Spotlight over their real view
// models and settings in the run's temporary home; every sync they start
// goes to the loopback archive, which can hold its answer.
TestCase {
    id: testCase
    name: "DailySourcePages"
    width: 1000
    height: 1200
    visible: true
    when: windowShown

    DailySourceServer {
        id: server
    }
    StoredSettings { id: store }

    Component {
        id: bingPage
        BingImagePage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: spotlightPage
        WinSpotlightImagePage {
            width: testCase.width
            height: testCase.height
        }
    }
    // Fresh models read what the pages stored.
    Component {
        id: bingModel
        BingImageViewModel {}
    }
    Component {
        id: spotlightModel
        WinSpotlightImageViewModel {}
    }

    function inRow(page, row, name) {
        const r = PageItems.findByName(page, row)
        verify(r, row)
        const found = PageItems.findByName(r, name)
        verify(found, row + "/" + name)
        return found
    }
    function open(component) {
        const page = createTemporaryObject(component, testCase)
        waitForRendering(page)
        return page
    }
    function idle(vm) {
        return !vm.isSettingsUpdating && !vm.isMarketUpdating && !vm.isResolutionUpdating
    }
    function press(control, key) {
        control.forceActiveFocus()
        keyClick(key)
    }
    function cleanup() {
        server.holding = false
    }

    function sources() {
        return [
            { tag: "archive", page: bingPage, model: bingModel, container: "BingSettings" },
            { tag: "Spotlight", page: spotlightPage, model: spotlightModel, container: "WinSpotlightSettings" },
        ]
    }

    function test_theMarketAndResolutionBoxesShowAndStoreTheModelsChoice_data() {
        return [
            { tag: "market", box: "marketBox", selected: "selectedRegionalSourceItem", items: "regionalSourcesItems" },
            { tag: "resolution", box: "resolutionBox", selected: "selectedPictureFormatItem", items: "pictureFormatItems" },
        ]
    }
    function test_theMarketAndResolutionBoxesShowAndStoreTheModelsChoice(data) {
        const page = open(bingPage)
        const vm = page.viewModel
        verify(vm.hasMarket)
        const box = PageItems.findByName(page, data.box)
        verify(box.visible)
        tryVerify(() => idle(vm), 15000, "the first sync has ended")
        verify(vm[data.selected] !== null)
        compare(box.currentText, vm[data.selected].name)
        verify(box.currentText.trim().length > 0, "the box shows a name")

        // Down picks the next entry; the model keeps it and the store has it.
        const before = vm[data.items].indexOf(vm[data.selected])
        const next = before + 1 < vm[data.items].length ? before + 1 : before - 1
        press(box, next > before ? Qt.Key_Down : Qt.Key_Up)
        compare(vm[data.items].indexOf(vm[data.selected]), next)
        compare(box.currentText, vm[data.selected].name)
        tryVerify(() => idle(vm), 15000, "the sync of the change has ended")
        compare(box.currentText, vm[data.selected].name)
        const fresh = createTemporaryObject(bingModel, testCase)
        compare(fresh[data.selected].name, vm[data.selected].name)
        fresh.Dispose()
    }

    function test_theSpotlightPageHasNoMarketOrResolution() {
        const page = open(spotlightPage)
        verify(!page.viewModel.hasMarket)
        verify(!PageItems.findByName(page, "marketRow").visible)
        verify(!PageItems.findByName(page, "resolutionRow").visible)
        verify(PageItems.findByName(page, "alertRow").visible)
        verify(PageItems.findByName(page, "autosaveRow").visible)
    }

    function test_aMarketChangeShowsTheBusyStateUntilTheArchiveAnswers() {
        const page = open(bingPage)
        const vm = page.viewModel
        tryVerify(() => idle(vm), 15000, "the first sync has ended")
        const marketBox = PageItems.findByName(page, "marketBox")
        const resolutionBox = PageItems.findByName(page, "resolutionBox")
        const marketBusy = PageItems.findByName(page, "marketBusy")
        const resolutionBusy = PageItems.findByName(page, "resolutionBusy")
        verify(!marketBusy.visible && !resolutionBusy.visible)
        verify(marketBox.enabled && resolutionBox.enabled)

        server.holding = true
        const requests = server.archiveRequests()
        press(marketBox, marketBox.currentIndex + 1 < marketBox.count ? Qt.Key_Down : Qt.Key_Up)
        tryVerify(() => server.heldRequests() > 0 && server.archiveRequests() > requests, 10000,
                  "the change asks the archive")
        verify(marketBusy.visible, "the market's busy mark")
        verify(!resolutionBusy.visible, "only the row that changed is busy")
        verify(!marketBox.enabled && !resolutionBox.enabled, "both boxes wait for the sync")

        // The archive is down: the sync fails and the page is usable again.
        server.holding = false
        tryVerify(() => idle(vm), 15000, "the failed sync ends the busy state")
        verify(!marketBusy.visible)
        verify(marketBox.enabled && resolutionBox.enabled)
    }

    function test_theAlertSwitchAndItsTimeRows_data() { return sources() }
    function test_theAlertSwitchAndItsTimeRows(data) {
        const page = open(data.page)
        const vm = page.viewModel
        const alert = inRow(page, "alertRow", "switch")
        const timeRow = PageItems.findByName(page, "alertTimeRow")
        const timeBox = PageItems.findByName(page, "alertTimeBox")
        const customRow = PageItems.findByName(page, "customTimeRow")

        if (!vm.isThrowAlertWhenNewImageAvailable)
            press(alert, Qt.Key_Space)
        verify(vm.isThrowAlertWhenNewImageAvailable)
        verify(alert.checked)
        verify(timeRow.enabled)

        // The second entry is the time of one's own choice: its row appears.
        if (timeBox.currentIndex !== 0)
            press(timeBox, Qt.Key_Up)
        compare(timeBox.currentIndex, 0)
        verify(!vm.isTimeForAlertCustomized)
        verify(!customRow.visible)
        press(timeBox, Qt.Key_Down)
        compare(timeBox.currentText, vm.selectedTimeItem.name)
        verify(vm.isTimeForAlertCustomized)
        verify(customRow.visible && customRow.enabled)

        // The picker shows the model's time and an hour up is kept.
        const picker = PageItems.findByName(customRow, "timePicker")
        compare(picker.hour, vm.customTimeForAlert.getHours())
        compare(picker.minute, vm.customTimeForAlert.getMinutes())
        const hour = vm.customTimeForAlert.getHours()
        press(PageItems.findByName(picker, "HourBox"), Qt.Key_Up)
        compare(vm.customTimeForAlert.getHours(), (hour + 1) % 24)
        compare(picker.hour, (hour + 1) % 24)

        const fresh = createTemporaryObject(data.model, testCase)
        verify(fresh.isThrowAlertWhenNewImageAvailable)
        verify(fresh.isTimeForAlertCustomized)
        compare(fresh.customTimeForAlert.getHours(), (hour + 1) % 24)
        fresh.Dispose()

        // Off: the time rows stay, greyed out.
        press(alert, Qt.Key_Space)
        verify(!vm.isThrowAlertWhenNewImageAvailable)
        verify(!alert.checked)
        verify(!timeRow.enabled)
        verify(!customRow.enabled)
    }

    function test_theAutosaveSwitchShowsItsFolderRow_data() { return sources() }
    function test_theAutosaveSwitchShowsItsFolderRow(data) {
        const page = open(data.page)
        const vm = page.viewModel
        const autosave = inRow(page, "autosaveRow", "switch")
        const chooser = PageItems.findByName(page, "folderChooser")

        if (vm.isAutosaveImage)
            press(autosave, Qt.Key_Space)
        verify(!vm.isAutosaveImage)
        verify(!chooser.visible)

        press(autosave, Qt.Key_Space)
        verify(vm.isAutosaveImage)
        verify(autosave.checked)
        verify(chooser.visible)
        // Turned on without a folder, the source takes its default one.
        tryVerify(() => vm.autosaveImagesDirectory !== null, 10000, "a folder")
        tryVerify(() => chooser.header === vm.autosaveImagesDirectory.displayName && chooser.header.length > 0, 5000,
                  "the row names the folder")
        verify(PageItems.findByName(chooser, "ChooseButton").enabled)

        const fresh = createTemporaryObject(data.model, testCase)
        verify(fresh.isAutosaveImage)
        fresh.Dispose()

        press(autosave, Qt.Key_Space)
        verify(!vm.isAutosaveImage)
        verify(!chooser.visible)
    }

    // The settings come in their order: the copies of each picture (folder),
    // the alert with its own time before the list of times; the preview's
    // links last, for the keyboard too. Roaming and the tile are left out here.
    function test_theSettingsComeInTheirOrder_data() { return sources() }
    function test_theSettingsComeInTheirOrder(data) {
        const page = open(data.page)
        const vm = page.viewModel
        if (!vm.isAutosaveImage) vm.isAutosaveImage = true
        if (!vm.isTimeForAlertCustomized) vm.selectedTimeItem = vm.timeItems[1]
        waitForRendering(page)
        const names = ["autosaveRow", "folderChooser", "alertRow", "customTimeRow", "alertTimeRow"]
        let last = -1
        for (const name of names) {
            const item = PageItems.findByName(page, name)
            verify(item && item.visible, name)
            const y = item.mapToItem(page, 0, 0).y
            verify(y > last, name + " comes after the one before it")
            last = y
        }
        // The keyboard reaches the preview's viewer link after the settings.
        const link = PageItems.findByName(page, "viewerLink")
        const alertTime = PageItems.findByName(page, "alertTimeBox")
        alertTime.forceActiveFocus()
        let steps = 0
        while (testCase.Window.activeFocusItem !== link && steps < 30) {
            keyClick(Qt.Key_Tab)
            ++steps
        }
        compare(testCase.Window.activeFocusItem, link)
    }

    // Each switch stores its own key and no other, and the next visit shows it.
    function test_eachSwitchStoresItsOwnKey_data() {
        const rows = [
            { row: "alertRow", key: "IsThrowAlertWhenNewImageAvailableEnabled" },
            { row: "autosaveRow", key: "IsAutosaveImage" },
        ]
        const cases = []
        for (const source of sources())
            for (const row of rows)
                cases.push(Object.assign({}, source, row, { tag: source.tag + ", " + row.row }))
        return cases
    }
    function test_eachSwitchStoresItsOwnKey(data) {
        const keys = ["IsThrowAlertWhenNewImageAvailableEnabled", "IsAutosaveImage", "IsAppTileUseDailyImage"]
        const read = key => String(key === "RoamingState" ? store.value(data.container, key, "roaming")
                                                          : store.value(data.container, key))
        let page = open(data.page)
        tryVerify(() => idle(page.viewModel), 15000, "the first sync has ended")
        const before = {}
        for (const key of keys.concat(["RoamingState"])) before[key] = read(key)
        const sw = inRow(page, data.row, "switch")
        verify(sw.visible && sw.enabled, data.row)
        const was = sw.checked
        press(sw, Qt.Key_Space)
        compare(sw.checked, !was)
        compare(read(data.key), String(!was), data.key)
        for (const key in before)
            if (key !== data.key) compare(read(key), before[key], key + " stays")
        page.Closing()
        page.destroy()
        wait(0)
        page = open(data.page)
        compare(inRow(page, data.row, "switch").checked, !was, "the next visit shows it")
    }
}
