import QtQuick
import Brightmere
import Brightmere.Pages
import "../../pages/PageItems.js" as PageItems

// The desktop-background page with its list of sources open.
BackgroundPage {
    id: page
    anchors.fill: parent
    Timer { interval: 300; running: true; onTriggered: PageItems.findByName(page, "sourceBox").popup.open() }
}
