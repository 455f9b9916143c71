import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing

TestCase {
    name: "NetworkPage"
    // A TestCase is hidden unless told: its items must be visible to take clicks.
    visible: true
    width: 900
    height: 700
    when: windowShown

    StoredSettings { id: store }

    Component {
        id: pageComponent
        NetworkPage {
            width: 900
            height: 700
        }
    }

    DialogHost { id: dialogs }
    TestDesktop { id: desktop }
    // The session's own desktop again after each case.
    function cleanup() { desktop.restore() }

    function findByName(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i) {
            const found = findByName(children[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return findByName(item.contentItem, name)
        return null
    }

    function test_aClickOnASwitchWritesTheSettingOnce() {
        const page = createTemporaryObject(pageComponent, this)
        waitForRendering(page)
        const row = findByName(page, "meteredRow")
        const sw = findByName(row, "switch")
        verify(sw)
        // Metered connections are refused until the user allows them.
        compare(sw.checked, true)
        let changes = 0
        page.viewModel.doNotUseMeteredConnectionChanged.connect(() => changes++)
        mouseClick(sw)
        compare(page.viewModel.doNotUseMeteredConnection, false)
        compare(changes, 1)
        compare(sw.checked, false)
        // The view model's own change reaches the switch.
        page.viewModel.doNotUseMeteredConnection = true
        compare(sw.checked, true)
    }

    // What another process stored is what the switches show; the test bus
    // has no modem, so the cellular row stays hidden.
    function test_theSwitchesShowWhatIsStored_data() {
        return [
            { tag: "all on", metered: true, cellular: true, roaming: true },
            { tag: "all off", metered: false, cellular: false, roaming: false },
            { tag: "mixed", metered: false, cellular: true, roaming: true },
        ]
    }
    function test_theSwitchesShowWhatIsStored(data) {
        store.setValue("NetworkSettings", "RoamingState", data.roaming, "bool", "roaming")
        store.setValue("NetworkSettings", "DoNotUseMeteredConnection", data.metered, "bool")
        store.setValue("NetworkSettings", "DoNotUseCellularConnection", data.cellular, "bool")
        const page = createTemporaryObject(pageComponent, this)
        waitForRendering(page)
        compare(findByName(findByName(page, "meteredRow"), "switch").checked, data.metered)
        compare(findByName(findByName(page, "cellularRow"), "switch").checked, data.cellular)
        compare(findByName(findByName(page, "roamingRow"), "switch").checked, data.roaming)
        verify(!findByName(page, "cellularRow").visible)
    }

    function test_afterClosingTheSwitchesWriteNothing() {
        const page = createTemporaryObject(pageComponent, this)
        const before = page.viewModel.doNotUseMeteredConnection
        waitForRendering(page)
        page.Closing()
        verify(page.isClosing)
        const sw = findByName(findByName(page, "meteredRow"), "switch")
        mouseClick(sw)
        compare(page.viewModel.doNotUseMeteredConnection, before)
    }

    // Nothing roams on this system: the roaming row is left out, its setting kept.
    function test_theRoamingRowIsLeftOut() {
        const page = createTemporaryObject(pageComponent, this)
        waitForRendering(page)
        verify(!findByName(page, "roamingRow").visible)
        compare(page.viewModel.isRoamingEnabled, true)
    }

    function test_theNetworkSettingsRowOpensTheDesktopsPanelOrSaysThereIsNone() {
        const page = createTemporaryObject(pageComponent, this)
        waitForRendering(page)
        const row = findByName(page, "systemSettingsRow_SystemNetworkSettings")
        verify(row && row.visible)
        desktop.use("GNOME")
        mouseClick(row)
        tryCompare(desktop, "startedPanel", "network", 5000)
        tryVerify(() => desktop.settingsProgramEnded(), 5000, "the settings program outlived its start")
        desktop.use("MATE")
        mouseClick(row)
        tryVerify(() => DialogPresenter.current !== null, 5000)
        compare(DialogPresenter.current.viewModel.message, Strings.get("SystemSettingsUnavailable/Message"))
        DialogPresenter.current.hide()
        tryVerify(() => !dialogs.visible)
    }
}
