import QtQuick
import Brightmere
import Brightmere.Screenshots

// The viewer opened by the desktop page's "Choose" with one Spotlight picture
// as its source: Spotlight's picture, choose and cancel.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 4)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
        Screenshot.click("chooseButton", "PicturePage")
    }
}
