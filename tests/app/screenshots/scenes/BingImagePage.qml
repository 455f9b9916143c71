import QtQuick
import Brightmere
import Brightmere.Screenshots

// The page in the shell as a new profile opens it.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("BingImagePage", undefined, NavigationLevel.Page)
    }
}
