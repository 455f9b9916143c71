import QtQuick
import Brightmere
import Brightmere.Pages
import "../../pages/PageItems.js" as PageItems
import Brightmere.Screenshots

// The desktop-background page of a slideshow with the pause button's menu open.
Item {
    anchors.fill: parent
    Loader {
        id: page
        anchors.fill: parent
        active: false
        sourceComponent: BackgroundPage {}
    }
    Component.onCompleted: {
        Screenshot.storeSource(0, 3)
        page.active = true
    }
    Timer { interval: 300; running: true; onTriggered: PageItems.findByName(page.item, "MenuButton").clicked() }
}
