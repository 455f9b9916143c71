import QtQuick
import Brightmere
import Brightmere.Screenshots

// The viewer opened by the lock-screen page's "Choose" with one picture of
// the daily archive as its source: the archive's picture of the day, choose
// and cancel.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(2, 2)
        DismissSplashScreen()
        Screenshot.navigate("LockscreenPage", undefined, NavigationLevel.Page)
        Screenshot.click("chooseButton", "PicturePage")
    }
}
