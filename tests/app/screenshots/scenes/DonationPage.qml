import QtQuick
import Brightmere
import Brightmere.Pages

// The page as a new profile opens it.
DonationPage {
    anchors.fill: parent
}
