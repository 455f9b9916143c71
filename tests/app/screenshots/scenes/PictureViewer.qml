import QtQuick
import Brightmere
import Brightmere.Pages
import Brightmere.Screenshots

// The viewer over a day of the archive, browsing.
PicturePage {
    id: page
    anchors.fill: parent
    Component.onCompleted: Screenshot.open(page, Screenshot.pictureViewer(0))
}
