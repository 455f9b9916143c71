import QtQuick
import Brightmere
import Brightmere.Screenshots

// The desktop-background page in the shell with a picture of the user's own as its source.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 0)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
    }
}
