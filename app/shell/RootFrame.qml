import QtQuick
import QtQuick.Controls
import Brightmere

// The window's content: the splash while start-up runs, then the shell.
Item {
    id: root

    NavigationControl {
        anchors.fill: parent
    }
}
