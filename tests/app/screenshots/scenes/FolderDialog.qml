import QtQuick
import Brightmere
import Brightmere.Screenshots

// Qt's own folder dialog (no desktop portal answers here) over the slideshow
// page, opened by its "Add a folder".
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 3)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
        Screenshot.click("AlbumAction", "popup")
    }
}
