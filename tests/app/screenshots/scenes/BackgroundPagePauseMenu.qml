import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The desktop-background page of a slideshow with the pause button's menu open.
Item {
    anchors.fill: parent
    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (const child of item.children) {
            const found = find(child, name)
            if (found) return found
        }
        return item.contentItem && item.contentItem !== item ? find(item.contentItem, name) : null
    }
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
    Timer { interval: 300; running: true; onTriggered: parent.find(page.item, "MenuButton").clicked() }
}
