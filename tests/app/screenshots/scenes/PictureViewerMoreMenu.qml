import QtQuick
import Brightmere
import Brightmere.Screenshots

// The archive's viewer with its command bar's menu of further actions open.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("BingImagePage", undefined, NavigationLevel.Page)
        Screenshot.click("viewerLink", "PicturePage")
        Screenshot.click("PART_MoreButton", "popup")
    }
}
