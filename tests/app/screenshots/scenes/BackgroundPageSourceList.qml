import QtQuick
import Brightmere
import Brightmere.Pages

// The desktop-background page with its list of sources open.
BackgroundPage {
    id: page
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
    Timer { interval: 300; running: true; onTriggered: page.find(page, "sourceBox").popup.open() }
}
