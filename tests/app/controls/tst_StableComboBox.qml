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

    function test_staysWithinItsLimits() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["A"] })
        verify(combo.width >= 130)
        combo.model = ["x".repeat(400)]
        verify(combo.width <= 320)
    }
}
