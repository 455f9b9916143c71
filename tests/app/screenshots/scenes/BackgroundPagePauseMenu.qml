import QtQuick
import Brightmere
import "../../pages/PageItems.js" as PageItems
import Brightmere.Screenshots

// The desktop-background page of a slideshow in the shell with the pause
// button's menu open.
RootFrame {
    id: root
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 3)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
    }
    // Once the page is in.
    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: {
            if (!Screenshot.pagesIn()) return
            const button = PageItems.findByName(root.navigation.contentFrame.currentPage, "MenuButton")
            if (!button) return
            stop()
            button.clicked()
        }
    }
}
