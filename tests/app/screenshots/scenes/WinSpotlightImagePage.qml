import QtQuick
import Brightmere
import Brightmere.Pages

// The page as a new profile opens it.
WinSpotlightImagePage {
    anchors.fill: parent
}
