import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The editor of the text drawn over the desktop background's picture.
PictureOverlayPage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.open(page, 0)
}
