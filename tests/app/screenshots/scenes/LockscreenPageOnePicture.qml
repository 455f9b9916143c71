import QtQuick
import Brightmere
import Brightmere.Screenshots

// The lock-screen page in the shell keeping one picture of the archive: the
// row whose "Choose" opens the viewer to choose with.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(2, 2)
        DismissSplashScreen()
        Screenshot.navigate("LockscreenPage", undefined, NavigationLevel.Page)
    }
}
