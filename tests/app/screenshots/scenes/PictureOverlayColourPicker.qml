import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The text-overlay editor of the desktop background with the text colour's picker open.
PictureOverlayPage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.open(page, 0)
    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (const child of item.children) {
            const found = find(child, name)
            if (found) return found
        }
        return item.contentItem && item.contentItem !== item ? find(item.contentItem, name) : null
    }
    Timer { interval: 300; running: true; onTriggered: page.find(page, "fontColorButton").clicked() }
}
