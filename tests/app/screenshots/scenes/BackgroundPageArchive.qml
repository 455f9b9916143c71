import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The desktop-background page with the daily archive as its source (stored
// before the page opens, so nothing is fetched for the scene).
Item {
    anchors.fill: parent
    Loader {
        id: page
        anchors.fill: parent
        active: false
        sourceComponent: BackgroundPage {}
    }
    Component.onCompleted: {
        Screenshot.storeSource(0, 1)
        page.active = true
    }
}
