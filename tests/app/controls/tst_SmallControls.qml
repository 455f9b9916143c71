import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "SmallControls"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: splitComponent; SplitButton { text: "Save" } }
    Component { id: infoComponent; InfoBar { title: "Title"; message: "Message" } }
    // As the pages show a bar: their own binding, cleared when it is closed.
    Component {
        id: pageBarComponent
        Item {
            property bool failure: true
            readonly property InfoBar bar: pageBar
            InfoBar { id: pageBar; title: "Failed"; visible: parent.failure; onClosed: parent.failure = false }
        }
    }
    Component {
        id: barComponent
        Item {
            width: 600
            height: 400
            property alias bar: bar
            OpenUpCommandBar {
                id: bar
                y: 340
                width: 600
                primaryCommands: [ Action { text: "Play" } ]
                secondaryCommands: [ Action { text: "One" }, Action { text: "Two" } ]
            }
        }
    }
    Component {
        id: expanderComponent
        SettingExpander {
            width: 500
            header: "Expander"
            Label { objectName: "inside"; text: "Inside" }
        }
    }
    Component {
        id: groupComponent
        SettingsGroup {
            width: 500
            header: "Group"
            SettingControl { header: "A" }
            SettingControl { header: "B" }
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: iconAction; Action { text: "Save"; icon.name: "document-save-symbolic" } }

    function test_splitButtonMenuHoldsTheModelItemsOnly_data() {
        return [
            { tag: "texts", model: ["One", "Two"], texts: ["One", "Two"] },
            { tag: "objects", model: [{ text: "Alpha" }, { label: "Beta" }, { text: "Gamma" }], texts: ["Alpha", "Beta", "Gamma"] },
            { tag: "empty", model: [], texts: [] },
        ]
    }
    function test_splitButtonMenuHoldsTheModelItemsOnly(data) {
        const button = createTemporaryObject(splitComponent, testCase, { model: data.model })
        const triggered = createTemporaryObject(spyComponent, testCase, { target: button, signalName: "itemTriggered" })
        mouseClick(findChild(button, "MenuButton"))
        tryCompare(button.menu, "opened", true)
        compare(button.menu.count, data.texts.length)
        for (let i = 0; i < data.texts.length; ++i) compare(button.menu.itemAt(i).text, data.texts[i])
        if (data.texts.length > 0) {
            button.menu.itemAt(data.texts.length - 1).triggered()
            compare(triggered.count, 1)
            compare(triggered.signalArguments[0][0], data.texts.length - 1)
        }
        button.menu.close()
    }

    function test_splitButtonFollowsItsModel() {
        const button = createTemporaryObject(splitComponent, testCase, { model: ["One"] })
        compare(button.menu.count, 1)
        button.model = ["One", "Two", "Three"]
        compare(button.menu.count, 3)
        const clicked = createTemporaryObject(spyComponent, testCase, { target: button, signalName: "clicked" })
        mouseClick(findChild(button, "PrimaryButton"))
        compare(clicked.count, 1)
    }

    function test_infoBarCloses() {
        const bar = createTemporaryObject(infoComponent, testCase)
        const closed = createTemporaryObject(spyComponent, testCase, { target: bar, signalName: "closed" })
        compare(findChild(bar, "InfoBarTitle").text, "Title")
        compare(findChild(bar, "InfoBarMessage").text, "Message")
        compare(bar.accessibleItem.Accessible.role, Accessible.AlertMessage)
        compare(bar.accessibleItem.Accessible.name, "Title")
        compare(bar.accessibleItem.Accessible.description, "Message")
        mouseClick(findChild(bar, "InfoBarClose"))
        compare(bar.isOpen, false)
        compare(bar.visible, false)
        compare(closed.count, 1)
        bar.isClosable = false
        verify(!findChild(bar, "InfoBarClose").visible)
    }

    function test_aBarThePageShowsAgainClosesAgain() {
        const holder = createTemporaryObject(pageBarComponent, testCase)
        const closed = createTemporaryObject(spyComponent, testCase, { target: holder.bar, signalName: "closed" })
        for (let round = 1; round <= 2; ++round) {
            verify(holder.bar.visible, "shown, round " + round)
            mouseClick(findChild(holder.bar, "InfoBarClose"))
            compare(closed.count, round)
            verify(!holder.bar.visible, "closed, round " + round)
            holder.failure = true
        }
    }

    function test_commandBarMenuOpensUpward() {
        const holder = createTemporaryObject(barComponent, testCase)
        const bar = holder.bar
        compare(bar.visualState, "Closed")
        mouseClick(findChild(bar, "PART_MoreButton"))
        tryCompare(bar.overflowMenu, "opened", true)
        compare(bar.overflowMenu.count, 2)
        compare(bar.visualState, "ExpandedOpenUp")
        const more = findChild(bar, "PART_MoreButton")
        const menuTop = more.mapToItem(holder, 0, bar.overflowMenu.y).y
        const moreTop = more.mapToItem(holder, 0, 0).y
        verify(menuTop + bar.overflowMenu.height <= moreTop + 1)
        bar.overflowMenu.close()
    }

    // The menu's icons are drawn in their item's text colour, on and off and
    // under the pointer, so they read on a dark menu as its texts do.
    function test_commandBarMenuIconsTakeTheirTextsColour() {
        const holder = createTemporaryObject(barComponent, testCase)
        const bar = holder.bar
        bar.secondaryCommands = [iconAction.createObject(holder, { enabled: true }),
                                 iconAction.createObject(holder, { enabled: false })]
        mouseClick(findChild(bar, "PART_MoreButton"))
        tryCompare(bar.overflowMenu, "opened", true)
        for (let i = 0; i < bar.overflowMenu.count; ++i) {
            const item = bar.overflowMenu.itemAt(i)
            verify(Qt.colorEqual(item.icon.color, item.contentItem.color),
                   "item " + i + ": icon " + item.icon.color + ", text " + item.contentItem.color)
        }
        const first = bar.overflowMenu.itemAt(0)
        first.highlighted = true
        verify(Qt.colorEqual(first.icon.color, first.contentItem.color), "highlighted: icon " + first.icon.color)
        bar.overflowMenu.close()
    }

    function test_expanderOpensByKeyboard() {
        const expander = createTemporaryObject(expanderComponent, testCase)
        verify(!findChild(expander, "inside").visible)
        // Its header row is the button a screen reader meets, saying whether it is open.
        const told = expander.headerRow.accessibleItem
        compare(told.Accessible.name, "Expander")
        compare(told.Accessible.role, Accessible.Button)
        const closed = told.Accessible.description
        expander.headerRow.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(expander.expanded)
        tryVerify(() => findChild(expander, "inside").visible)
        verify(told.Accessible.description !== closed)
        keyClick(Qt.Key_Return)
        verify(!expander.expanded)
        compare(told.Accessible.description, closed)
    }

    function test_groupNamesItself() {
        const group = createTemporaryObject(groupComponent, testCase)
        compare(group.accessibleItem.Accessible.name, "Group")
        compare(group.accessibleItem.Accessible.role, Accessible.Grouping)
        compare(group.visualState, "Normal")
        group.enabled = false
        compare(group.visualState, "Disabled")
    }
}
