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

    // A dialog a failed test left open is closed, the window's width given back.
    function cleanup() {
        for (const shown of shownPopups())
            keyClick(Qt.Key_Escape)
        tryVerify(() => shownPopups().length === 0, 5000)
        testCase.Window.window.width = 800
    }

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

    // The dialogs shown over the window: each popup's own item in the window's overlay.
    function shownPopups() {
        const layers = testCase.Overlay.overlay.children
        const found = []
        for (let i = 0; i < layers.length; ++i)
            if (layers[i].visible && String(layers[i]).startsWith("QQuickPopupItem"))
                found.push({ item: layers[i], below: i > 0 ? layers[i - 1] : null })
        return found
    }

    // Qt's own folder dialog (no desktop chooser answers on the test's bus)
    // holds the window while it waits, as the window's own dialogs do: a
    // click on the page behind reaches nothing, the page is veiled, the
    // dialog keeps clear of a narrow window's edges, and its surface is the
    // window's dialog surface, not the page's colour.
    function test_qtsOwnFolderDialogHoldsTheWindowAndStandsApart_data() {
        return [
            { tag: "wide", width: 800 },
            { tag: "narrow", width: 480 },
        ]
    }
    function test_qtsOwnFolderDialogHoldsTheWindowAndStandsApart(data) {
        testCase.Window.window.width = data.width
        tryCompare(testCase.Overlay.overlay, "width", data.width)
        const list = createTemporaryObject(listComponent, testCase)
        fill(list, 1)
        const album = createTemporaryObject(albumComponent, testCase, { sources: list, width: data.width - 40 })
        mouseClick(rows(album, "AlbumAction")[0])
        tryVerify(() => shownPopups().length === 1, 5000, "the folder dialog opens")
        const shown = shownPopups()[0]
        const left = shown.item.mapToItem(null, 0, 0).x
        verify(left >= 8 && left + shown.item.width <= data.width - 8,
               "clear of the window's edges: " + left + " + " + shown.item.width)
        let surface = null
        for (let i = 0; i < shown.item.children.length; ++i)
            if (shown.item.children[i].border !== undefined)
                surface = shown.item.children[i]
        verify(surface !== null, "the dialog's surface")
        verify(Qt.colorEqual(surface.color, WindowTheme.dialogBackground), "surface " + surface.color)
        verify(shown.below !== null && shown.below.color !== undefined, "the page is veiled")
        verify(Qt.colorEqual(shown.below.color, WindowTheme.scrim), "veil " + shown.below.color)

        // The folder's switch, above the dialog, stays as it was.
        const toggle = rows(album, "EnableSwitch")[0]
        const at = toggle.mapToItem(null, toggle.width / 2, toggle.height / 2)
        verify(at.y < shown.item.mapToItem(null, 0, 0).y && at.x < data.width, "the switch lies outside the dialog")
        mouseClick(toggle)
        compare(list.at(0).isEnabled, true)

        keyClick(Qt.Key_Escape)
        tryVerify(() => shownPopups().length === 0, 5000, "the dialog closes")
        compare(list.count, 1)
    }
}
