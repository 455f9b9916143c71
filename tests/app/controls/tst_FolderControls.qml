import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "FolderControls"
    width: 800
    height: 900
    visible: true
    when: windowShown

    Component { id: listComponent; SourceItemList {} }
    Component { id: albumComponent; AlbumControl { width: 700 } }
    Component { id: chooseComponent; ChooseFolderControl { width: 700 } }

    function rows(album, name) {
        const found = []
        const walk = (item) => {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (c.objectName === name && c.visible) found.push(c)
                walk(c)
            }
        }
        walk(album)
        return found
    }
    function fill(list, n) {
        for (let i = 0; i < n; ++i) list.add("$v1-/nowhere/f" + i, "/nowhere/f" + i, true)
    }

    function test_removeButtonsShowWhileMoreThanOneFolderIsLeft() {
        const list = createTemporaryObject(listComponent, testCase)
        fill(list, 2)
        const album = createTemporaryObject(albumComponent, testCase, { sources: list })
        tryCompare(album.controller.sources, "count", 2)
        compare(rows(album, "RemoveButton").length, 2)
        mouseClick(rows(album, "RemoveButton")[0])
        compare(list.count, 1)
        compare(list.at(0).directoryPath, "/nowhere/f1")
        tryVerify(() => rows(album, "RemoveButton").length === 0)
        const actions = rows(album, "AlbumAction")
        compare(actions.length, 1)
        compare(actions[0].accessibleItem.Accessible.name, "Add a folder")
        verify(actions[0].accessibleItem.activeFocusOnTab)
    }

    function test_twentyFiveFoldersOfferNoAddAction() {
        const list = createTemporaryObject(listComponent, testCase)
        fill(list, 25)
        const album = createTemporaryObject(albumComponent, testCase, { sources: list })
        compare(rows(album, "AlbumSource").length, 25)
        compare(rows(album, "AlbumAction").length, 0)
        mouseClick(rows(album, "RemoveButton")[24])
        tryCompare(list, "count", 24)
        tryVerify(() => rows(album, "AlbumAction").length === 1)
    }

    function test_theSwitchTurnsAFolderOff() {
        const list = createTemporaryObject(listComponent, testCase)
        fill(list, 1)
        const album = createTemporaryObject(albumComponent, testCase, { sources: list })
        const row = rows(album, "AlbumSource")[0]
        compare(row.accessibleItem.Accessible.name, "/nowhere/f0")
        const toggle = rows(album, "EnableSwitch")[0]
        compare(toggle.Accessible.name, "Use /nowhere/f0")
        mouseClick(toggle)
        compare(list.at(0).isEnabled, false)
        toggle.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(list.at(0).isEnabled, true)
    }

    function test_theAutoSaveRowWithoutAFolder() {
        const row = createTemporaryObject(chooseComponent, testCase)
        compare(row.header, "")
        verify(!findChild(row, "OpenButton").enabled)
        verify(findChild(row, "ChooseButton").enabled)
        compare(findChild(row, "ChooseButton").Accessible.name, "Choose a folder")
        const list = createTemporaryObject(listComponent, testCase)
        row.folder = list.add("$v1-/nowhere/daily", "/nowhere/daily", true)
        compare(row.header, "/nowhere/daily")
        verify(findChild(row, "OpenButton").enabled)
    }
}
