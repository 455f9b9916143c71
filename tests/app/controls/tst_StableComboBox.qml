import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "StableComboBox"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: comboComponent
        StableComboBox {
            model: ["Short", "A much, much longer choice than the first"]
        }
    }

    function test_keepsItsWidthWhileOpen() {
        const combo = createTemporaryObject(comboComponent, testCase)
        waitForRendering(combo)
        const closedWidth = combo.width
        verify(closedWidth >= 130)
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        combo.currentIndex = 1
        compare(combo.width, closedWidth)
        combo.popup.close()
        tryVerify(() => combo.width > closedWidth)
        verify(combo.width <= 320)
    }

    // The choices and the choice come from outside after it is shown (a view
    // model's list, a stored setting): opening the list keeps the width the
    // box has then, not the one it had before.
    function test_keepsTheWidthOfChoicesSetFromOutsideWhileOpen_data() {
        return [
            { tag: "a model that arrives late", model: ["A much, much longer choice than the first", "Short"], index: 0 },
            { tag: "a longer choice picked from outside", model: ["Short", "A much, much longer choice than the first"], index: 1 },
        ]
    }
    function test_keepsTheWidthOfChoicesSetFromOutsideWhileOpen(data) {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["Short"] })
        waitForRendering(combo)
        const firstWidth = combo.width
        combo.model = data.model
        combo.currentIndex = data.index
        tryVerify(() => combo.width > firstWidth)
        const closedWidth = combo.width
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        compare(combo.width, closedWidth)
        combo.popup.close()
        tryCompare(combo.popup, "visible", false)
        compare(combo.width, closedWidth)
    }

    function test_staysWithinItsLimits() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["A"] })
        verify(combo.width >= 130)
        combo.model = ["x".repeat(400)]
        verify(combo.width <= 320)
    }

    // The open list shows each entry whole, within the window's edges, even
    // when the box is narrower than its longest entry or stands at the edge.
    function test_theOpenListShowsItsEntriesWholeInsideTheWindow_data() {
        return [
            { tag: "at the left", x: 0 },
            { tag: "at the right edge", x: 600 - 130 },
        ]
    }
    function test_theOpenListShowsItsEntriesWholeInsideTheWindow(data) {
        const combo = createTemporaryObject(comboComponent, testCase, { x: data.x, width: 130 })
        waitForRendering(combo)
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        const list = combo.popup.contentItem
        const longest = list.itemAtIndex(1)
        verify(longest)
        verify(longest.contentItem.implicitWidth <= longest.contentItem.width + 1,
               "the longest entry is cut: " + longest.contentItem.implicitWidth + " > " + longest.contentItem.width)
        const box = combo.popup.background.mapToItem(testCase, 0, 0)
        verify(box.x >= 0 && box.x + combo.popup.width <= testCase.width,
               "the list runs past the window: " + box.x + " + " + combo.popup.width)
        combo.popup.close()
    }
}
