import QtQuick
import Brightmere
import Brightmere.Screenshots

// The lock-screen page in the shell with Windows Spotlight as its source
// (the sync run brought its picture).
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(2, 5)
        DismissSplashScreen()
        Screenshot.navigate("LockscreenPage", undefined, NavigationLevel.Page)
    }
}
