import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The viewer opened by the lock-screen page's "Choose" with the daily
// archive as its source: the archive's picture of the day, choose and cancel.
PicturePage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.openChooser(page, 0, 2)
}
