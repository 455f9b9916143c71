import QtQuick
import Brightmere
import Brightmere.Screenshots

// The troubleshooting dialog over the shell: a failing picture service, power
// saving on, background work fine and the folders not in use.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: Screenshot.showTroubleshooting()
}
