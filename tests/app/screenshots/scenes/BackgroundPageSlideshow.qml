import QtQuick
import Brightmere
import Brightmere.Screenshots

// The desktop-background page in the shell showing a slideshow of folders.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 3)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
    }
}
