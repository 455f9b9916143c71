import QtQuick
import QtTest
import Brightmere

TestCase {
    name: "Shell"
    width: 800
    height: 600
    when: windowShown

    Component {
        id: rootFrame
        RootFrame {}
    }

    function test_opens() {
        const frame = createTemporaryObject(rootFrame, this, { width: 800, height: 600 })
        verify(frame !== null)
    }
}
