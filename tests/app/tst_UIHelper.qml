import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

// An element's context menu opens where it was asked for, never outside it.
TestCase {
    id: testCase
    name: "UIHelper"
    width: 400
    height: 400
    when: windowShown

    Rectangle {
        id: element
        width: 200
        height: 200
        property Menu contextMenu: Menu {
            MenuItem { text: "Copy" }
        }
    }

    Rectangle {
        id: plain
        width: 50
        height: 50
    }

    function cleanup() {
        element.contextMenu.close()
    }

    function test_opensAtThePositionClampedToTheElement_data() {
        return [
            { tag: "inside", x: 30, y: 40, menuX: 30, menuY: 40 },
            { tag: "left of it", x: -20, y: 40, menuX: 0, menuY: 40 },
            { tag: "above it", x: 30, y: -5, menuX: 30, menuY: 0 },
        ]
    }

    function test_opensAtThePositionClampedToTheElement(data) {
        UIHelper.OpenFlayoutMenu(element, Qt.point(data.x, data.y))
        tryVerify(() => element.contextMenu.opened)
        compare(element.contextMenu.x, data.menuX)
        compare(element.contextMenu.y, data.menuY)
    }

    function test_nothingWithoutAMenu() {
        UIHelper.OpenFlayoutMenu(plain, Qt.point(1, 1))
        UIHelper.OpenFlayoutMenu(null, Qt.point(1, 1))
        verify(!element.contextMenu.visible)
    }
}
