import QtQuick
import Brightmere
import Brightmere.Screenshots

// The viewer over the archive's picture of the day (synced from the loopback
// archive), opened to browse from the daily-archive page as a person does.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("BingImagePage", undefined, NavigationLevel.Page)
        Screenshot.click("viewerLink", "PicturePage")
    }
}
