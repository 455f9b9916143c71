import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// How every settings page binds to its real view model over real settings:
// opening it writes nothing back, even where a control cannot show the
// stored value exactly; a change of the view model reaches the control; and
// after Closing a person's click writes nothing. The daily sources' services
// stand on a loopback server that answers 503.
TestCase {
    id: testCase
    name: "PageBindings"
    visible: true
    width: 1000
    height: 1400
    when: windowShown

    DailySourceServer { id: server }
    StoredSettings { id: store }
    PageOpener { id: opener }

    Component { id: network; NetworkPage { width: testCase.width; height: testCase.height } }
    Component { id: background; BackgroundPage { width: testCase.width; height: testCase.height } }
    Component { id: lockscreen; LockscreenPage { width: testCase.width; height: testCase.height } }
    Component { id: archive; BingImagePage { width: testCase.width; height: testCase.height } }
    Component { id: spotlight; WinSpotlightImagePage { width: testCase.width; height: testCase.height } }
    Component { id: overlay; PictureOverlayPage { width: testCase.width; height: testCase.height } }

    function byName(row, name) {
        return page => PageItems.findByName(PageItems.findByName(page, row), name)
    }
    function byHeader(header) {
        return page => PageItems.findWhere(PageItems.rowOf(page, Strings.get(header)),
                                           it => it.hasOwnProperty("checked") && it.hasOwnProperty("trackColor"))
    }
    function pages() {
        return [
            { tag: "network", page: network, container: "NetworkSettings", roaming: byName("roamingRow", "switch") },
            { tag: "desktop background", page: background, container: "BackgroundSettings", roaming: byHeader("TargetPage_Roaming/Header") },
            { tag: "lock screen", page: lockscreen, container: "LockscreenSettings", roaming: byHeader("TargetPage_Roaming/Header") },
            { tag: "daily archive", page: archive, container: "BingSettings", roaming: byName("roamingRow", "switch") },
            { tag: "Spotlight", page: spotlight, container: "WinSpotlightSettings", roaming: byName("roamingRow", "switch") },
            // Sizes and a margin beyond what the sliders and boxes reach.
            { tag: "text overlay", page: overlay, container: "PictureOverlaySettings", target: 0,
              roaming: page => PageItems.findByName(page, "roamingSwitch"),
              odd: [["BackgroundFontSize", 200, "double"], ["BackgroundShadowAmount", 30, "double"],
                    ["BackgroundTextThickness", "3000|12|12|2500", "text"]] },
        ]
    }

    function open(data) {
        const page = createTemporaryObject(data.page, testCase)
        if (data.target !== undefined) {
            opener.open(page, data.target)
            tryVerify(() => !page.viewModel.isFontsLoading, 15000, "the font list is there")
        }
        waitForRendering(page)
        return page
    }
    function close(page) {
        page.Closing()
        page.destroy()
        wait(0)
    }

    function test_openingWritesNothingBack_data() { return pages() }
    function test_openingWritesNothingBack(data) {
        // A first visit stores what was missing.
        close(open(data))
        for (const [key, value, type] of (data.odd || [])) store.setValue(data.container, key, value, type)
        const before = store.values(data.container)
        const page = open(data)
        verify(data.roaming(page), "the page has its roaming switch")
        compare(store.values(data.container), before)
        close(page)
        compare(store.values(data.container), before)
    }

    function test_aChangeOfTheViewModelReachesTheControl_data() { return pages() }
    function test_aChangeOfTheViewModelReachesTheControl(data) {
        const page = open(data)
        const sw = data.roaming(page)
        verify(sw)
        compare(sw.checked, page.viewModel.isRoamingEnabled)
        for (const value of [!sw.checked, sw.checked]) {
            page.viewModel.isRoamingEnabled = value
            compare(sw.checked, value)
        }
    }

    function test_afterClosingAClickWritesNothing_data() { return pages() }
    function test_afterClosingAClickWritesNothing(data) {
        const page = open(data)
        const sw = data.roaming(page)
        verify(sw)
        const before = store.values(data.container)
        page.Closing()
        verify(page.isClosing)
        mouseClick(sw)
        compare(store.values(data.container), before)
    }
}
