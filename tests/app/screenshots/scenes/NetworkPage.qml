import QtQuick
import Brightmere
import Brightmere.Pages

// The network page as a new profile opens it.
NetworkPage {
    anchors.fill: parent
}
