import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The viewer opened by the desktop page's "Choose" with Spotlight as its
// source: Spotlight's picture, choose and cancel.
PicturePage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.openChooser(page, 1, 0)
}
