import QtQuick
import Brightmere
import Brightmere.Screenshots

// The lock-screen page in the shell as a new profile opens it.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("LockscreenPage", undefined, NavigationLevel.Page)
    }
}
