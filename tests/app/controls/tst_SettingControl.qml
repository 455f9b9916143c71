import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "SettingControl"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: rowComponent
        SettingControl {
            width: 500
            header: "Header"
            description: "Description"
        }
    }
    Component {
        id: fieldRow
        SettingControl {
            width: 500
            header: "Name of the field"
            TextField { objectName: "field" }
            // What was typed is no name.
            TextField { objectName: "filledField"; text: "Lake at dusk" }
        }
    }
    Component {
        id: buttonRow
        SettingControl {
            width: 500
            header: "Row with a button"
            Button { objectName: "button"; text: "Go" }
        }
    }
    Component {
        id: pageComponent
        Column {
            property alias first: first
            property alias toggle: toggle
            property alias last: last
            width: 500
            SettingControl { id: first; width: 500; header: "Opens a page"; isClickEnabled: true }
            SettingControl { width: 500; header: "Has a switch"; Switch { id: toggle } }
            SettingControl { width: 500; header: "Only says something" }
            SettingControl { id: last; width: 500; header: "Opens another page"; isClickEnabled: true }
        }
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "clicked" }
    }

    function part(row, name) { return findChild(row, name) }

    function test_partsFollowTheirProperties() {
        const row = createTemporaryObject(rowComponent, testCase, { headerIcon: "folder-symbolic" })
        verify(part(row, "PART_HeaderPresenter").visible)
        verify(part(row, "PART_DescriptionPresenter").visible)
        verify(part(row, "PART_HeaderIconPresenterHolder").visible)
        row.description = ""
        verify(!part(row, "PART_DescriptionPresenter").visible)
        row.header = ""
        verify(!part(row, "PART_HeaderPresenter").visible)
        row.headerIcon = ""
        verify(!part(row, "PART_HeaderIconPresenterHolder").visible)
        // Texts set again after both were empty show again.
        row.header = "Back"
        verify(part(row, "PART_HeaderPresenter").visible)
        row.description = "Again"
        verify(part(row, "PART_DescriptionPresenter").visible)
    }

    function test_actionIconNeedsBothFlags_data() {
        return [
            { tag: "not clickable", click: false, icon: true, shown: false },
            { tag: "clickable", click: true, icon: true, shown: true },
            { tag: "clickable without icon", click: true, icon: false, shown: false },
            { tag: "neither", click: false, icon: false, shown: false },
        ]
    }
    function test_actionIconNeedsBothFlags(data) {
        const row = createTemporaryObject(rowComponent, testCase,
                                          { isClickEnabled: data.click, isActionIconVisible: data.icon })
        compare(part(row, "PART_ActionIconPresenterHolder").visible, data.shown)
    }

    function test_aRowThatIsNotClickableNeverPresses() {
        const row = createTemporaryObject(rowComponent, testCase, { isClickEnabled: false })
        const spy = createTemporaryObject(spyComponent, testCase, { target: row })
        const states = []
        row.visualStateChanged.connect(() => states.push(row.visualState))
        mouseMove(row, 20, 20)
        mousePress(row, 20, 20)
        compare(row.visualState, "Normal")
        mouseRelease(row, 20, 20)
        row.forceActiveFocus()
        keyPress(Qt.Key_Space)
        keyRelease(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(spy.count, 0)
        compare(states.length, 0)
        verify(!row.accessibleItem.activeFocusOnTab)
        compare(row.accessibleItem.Accessible.role, Accessible.Grouping)
    }

    function test_keysPressAClickableRow_data() {
        return [
            { tag: "Enter", key: Qt.Key_Return },
            { tag: "keypad Enter", key: Qt.Key_Enter },
            { tag: "Space", key: Qt.Key_Space },
        ]
    }
    function test_keysPressAClickableRow(data) {
        const row = createTemporaryObject(rowComponent, testCase, { isClickEnabled: true, y: 200 })
        mouseMove(testCase, 5, 5)
        const spy = createTemporaryObject(spyComponent, testCase, { target: row })
        verify(row.accessibleItem.activeFocusOnTab)
        row.forceActiveFocus()
        keyPress(data.key)
        compare(row.visualState, "Pressed")
        compare(spy.count, 0)
        keyRelease(data.key)
        compare(row.visualState, "Normal")
        compare(spy.count, 1)
        compare(row.accessibleItem.Accessible.role, Accessible.Button)
    }

    function test_pointerStatesOfAClickableRow() {
        const row = createTemporaryObject(rowComponent, testCase, { isClickEnabled: true })
        const spy = createTemporaryObject(spyComponent, testCase, { target: row })
        mouseMove(row, 30, 20)
        tryCompare(row, "visualState", "PointerOver")
        mousePress(row, 30, 20)
        compare(row.visualState, "Pressed")
        mouseRelease(row, 30, 20)
        compare(spy.count, 1)
        row.enabled = false
        compare(row.visualState, "Disabled")
    }

    function test_turningClickOffDropsAPressedKey() {
        const row = createTemporaryObject(rowComponent, testCase, { isClickEnabled: true })
        const spy = createTemporaryObject(spyComponent, testCase, { target: row })
        row.forceActiveFocus()
        keyPress(Qt.Key_Space)
        row.isClickEnabled = false
        keyRelease(Qt.Key_Space)
        compare(spy.count, 0)
        compare(row.visualState, "Normal")
    }

    function test_tabGoesThroughWhatAPersonCanUse() {
        const page = createTemporaryObject(pageComponent, testCase)
        page.first.forceActiveFocus()
        verify(page.first.accessibleItem.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(page.toggle.activeFocus)
        compare(page.toggle.Accessible.name, "Has a switch")
        keyClick(Qt.Key_Space)
        verify(page.toggle.checked)
        keyClick(Qt.Key_Tab)
        verify(page.last.accessibleItem.activeFocus)
        keyClick(Qt.Key_Backtab)
        verify(page.toggle.activeFocus)
    }

    function test_theHeaderNamesTheRowAndAContentWithoutName() {
        const row = createTemporaryObject(fieldRow, testCase)
        compare(row.accessibleItem.Accessible.name, "Name of the field")
        compare(findChild(row, "field").Accessible.name, "Name of the field")
        compare(findChild(row, "filledField").Accessible.name, "Name of the field")
        const withButton = createTemporaryObject(buttonRow, testCase)
        verify(findChild(withButton, "button").Accessible.name !== "Row with a button")
        const nameless = createTemporaryObject(rowComponent, testCase, { header: "" })
        compare(nameless.accessibleItem.Accessible.name, "")
    }
}
