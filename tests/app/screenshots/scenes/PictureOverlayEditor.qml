import QtQuick
import Brightmere
import Brightmere.Screenshots

// The editor of the text drawn over the desktop background's picture, opened
// in the shell from the desktop-background page whose source is the archive.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 1)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
        Screenshot.navigate("PictureOverlayPage", 0, NavigationLevel.SubPage)
    }
}
