import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// Every row of the pages that takes a time of day, in a 12-hour and in a
// 24-hour locale whatever this machine's own is: the hour shown as the
// locale writes it, an hour typed the same way stored, and shown again on
// the next visit. Real pages over real settings; the daily sources' services
// stand on a loopback server that answers 503.
TestCase {
    id: testCase
    name: "TimeRows"
    visible: true
    width: 1000
    height: 1600
    when: windowShown

    DailySourceServer { id: server }
    StoredSettings { id: store }

    Component { id: background; BackgroundPage { width: testCase.width; height: testCase.height } }
    Component { id: lockscreen; LockscreenPage { width: testCase.width; height: testCase.height } }
    Component { id: archive; BingImagePage { width: testCase.width; height: testCase.height } }

    function itemOf(items, key) {
        for (let i = 0; i < items.length; ++i)
            if (items[i].key === key) return items[i]
        return null
    }
    // The pages with a time row: how the row is brought up, its view model's
    // time, and where it is stored.
    readonly property var rows: [
        { page: background, container: "BackgroundSettings", key: "CustomChangeTime", time: "customChangeTime",
          prepare: vm => { vm.selectedSourceItem = itemOf(vm.sourceItems, 1); vm.selectedChangeTimeItem = itemOf(vm.changeTimeItems, 1) } },
        { page: lockscreen, container: "LockscreenSettings", key: "CustomChangeTime", time: "customChangeTime",
          prepare: vm => { vm.selectedSourceItem = itemOf(vm.sourceItems, 1); vm.selectedChangeTimeItem = itemOf(vm.changeTimeItems, 1) } },
        { page: archive, container: "BingSettings", key: "CustomTimeForAlert", time: "customTimeForAlert",
          prepare: vm => { vm.isThrowAlertWhenNewImageAvailable = true; vm.selectedTimeItem = itemOf(vm.timeItems, 1) } },
    ]

    function open(row) {
        const page = createTemporaryObject(row.page, testCase)
        waitForRendering(page)
        return page
    }
    function reopen(page, row) {
        page.Closing()
        page.destroy()
        wait(0)
        return open(row)
    }
    function picker(page) {
        const found = PageItems.findWhere(page, it => it.hasOwnProperty("uses12Hours") && it.visible)
        verify(found, "the page shows its time row")
        return found
    }

    function test_theHourIsShownAndTakenAsTheLocaleWritesIt_data() {
        const times = [
            { tag: "12 hours, afternoon", locale: "en_US", at: [17, 5], hours: "5", minutes: "05", period: 1, typed: "6", after: [18, 5] },
            { tag: "12 hours, midnight", locale: "en_US", at: [0, 30], hours: "12", minutes: "30", period: 0, typed: "11", after: [11, 30] },
            { tag: "12 hours, noon", locale: "en_US", at: [12, 0], hours: "12", minutes: "00", period: 1, typed: "1", after: [13, 0] },
            { tag: "24 hours, afternoon", locale: "de_DE", at: [17, 5], hours: "17", minutes: "05", period: -1, typed: "6", after: [6, 5] },
            { tag: "24 hours, midnight", locale: "fr_FR", at: [0, 30], hours: "00", minutes: "30", period: -1, typed: "23", after: [23, 30] },
        ]
        const cases = []
        for (const row of rows)
            for (const t of times)
                cases.push(Object.assign({}, t, { tag: row.container + ", " + t.tag, row: row }))
        return cases
    }
    function test_theHourIsShownAndTakenAsTheLocaleWritesIt(data) {
        const row = data.row
        store.useLocale(data.locale)
        let page = open(row)
        row.prepare(page.viewModel)
        page.viewModel[row.time] = new Date(2000, 0, 1, data.at[0], data.at[1])
        compare(store.value(row.container, row.key), data.at[0] * 60 + data.at[1])
        page = reopen(page, row)

        const shown = picker(page)
        const hours = PageItems.findByName(shown, "HourBox")
        const period = PageItems.findByName(shown, "PeriodBox")
        compare(hours.displayText, data.hours)
        compare(PageItems.findByName(shown, "MinuteBox").displayText, data.minutes)
        compare(period.visible, data.period >= 0)
        if (data.period >= 0) compare(period.currentText, [Qt.locale(data.locale).amText, Qt.locale(data.locale).pmText][data.period])

        PageItems.typeInto(testCase, hours.contentItem, data.typed)
        compare(store.value(row.container, row.key), data.after[0] * 60 + data.after[1])
        page = reopen(page, row)
        const again = PageItems.findByName(picker(page), "HourBox")
        compare(again.displayText, again.textFromValue(data.period >= 0 ? ((data.after[0] + 11) % 12) + 1 : data.after[0]))
    }

    function cleanup() {
        store.useLocale("")
    }
}
