import QtQuick
import Brightmere
import Brightmere.Pages

// The archive's page with a notification at a time of one's own and every
// new picture saved: the time and folder rows show.
OnlineSourcePage {
    anchors.fill: parent
    pageType: "BingImagePage"
    viewModel: BingImageViewModel {
        Component.onCompleted: {
            isThrowAlertWhenNewImageAvailable = true
            selectedTimeItem = timeItems[1]
            isAutosaveImage = true
        }
    }
}
