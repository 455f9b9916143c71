import QtQuick
import QtQuick.Controls
import Brightmere

// A busy indicator a screen reader understands: Qt 6.4 tells a BusyIndicator
// as an "indicator" (AT-SPI's "unknown"), whatever its Accessible.role says,
// so the ring speaks through a plain item inside it, a progress bar named by
// what is under way (its Accessible.name, else "Loading…") while it turns.
BusyIndicator {
    id: root
    Accessible.ignored: true

    Item {
        objectName: "busyProgress"
        anchors.fill: parent
        visible: root.running
        Accessible.role: Accessible.ProgressBar
        Accessible.name: root.Accessible.name.length > 0 ? root.Accessible.name : Strings.get("Loading")
    }
}
