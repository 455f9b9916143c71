import QtQuick
import Brightmere
import Brightmere.Screenshots

// The viewer over Spotlight's picture (synced from the loopback service),
// opened to browse from the Spotlight page as a person does.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("WinSpotlightImagePage", undefined, NavigationLevel.Page)
        Screenshot.click("viewerLink", "PicturePage")
    }
}
