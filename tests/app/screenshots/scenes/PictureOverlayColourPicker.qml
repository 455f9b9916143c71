import QtQuick
import Brightmere
import Brightmere.Pages
import "../../pages/PageItems.js" as PageItems
import Brightmere.Screenshots

// The text-overlay editor of the desktop background with the text colour's picker open.
PictureOverlayPage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.open(page, 0)
    Timer { interval: 300; running: true; onTriggered: PageItems.findByName(page, "fontColorButton").clicked() }
}
