import QtQuick
import Brightmere
import Brightmere.Screenshots

// The desktop-background page in the shell with the desktop's own background as its source.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 6)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
    }
}
