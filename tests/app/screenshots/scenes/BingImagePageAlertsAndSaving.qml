import QtQuick
import Brightmere
import Brightmere.Screenshots

// The archive's page in the shell with a notification at a time of one's own
// and every new picture saved: the time and folder rows show.
RootFrame {
    id: root
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("BingImagePage", undefined, NavigationLevel.Page)
    }
    // Once the page is in, as a person would switch them on.
    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: {
            const page = root.navigation.contentFrame.currentPage
            if (!Screenshot.pagesIn() || !page || !page.viewModel) return
            stop()
            page.viewModel.isThrowAlertWhenNewImageAvailable = true
            page.viewModel.selectedTimeItem = page.viewModel.timeItems[1]
            page.viewModel.isAutosaveImage = true
        }
    }
}
