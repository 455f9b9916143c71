import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The lock-screen page keeping one picture of the archive: the row whose
// "Choose" opens the viewer to choose with.
Item {
    anchors.fill: parent
    Loader {
        id: page
        anchors.fill: parent
        active: false
        sourceComponent: LockscreenPage {}
    }
    Component.onCompleted: {
        Screenshot.storeSource(2, 2)
        page.active = true
    }
}
