import QtQuick
import Brightmere
import Brightmere.Pages

// The lock-screen page as a new profile opens it.
LockscreenPage {
    anchors.fill: parent
}
