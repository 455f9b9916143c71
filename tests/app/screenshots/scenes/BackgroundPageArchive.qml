import QtQuick
import Brightmere
import Brightmere.Screenshots

// The desktop-background page in the shell with the daily archive as its
// source (stored before the page opens; the sync run brought its picture).
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 1)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
    }
}
