import QtQuick
import Brightmere
import "../../pages/PageItems.js" as PageItems
import Brightmere.Screenshots

// The desktop-background page in the shell with its list of sources open.
RootFrame {
    id: root
    anchors.fill: parent
    Component.onCompleted: {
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
            const box = PageItems.findByName(root.navigation.contentFrame.currentPage, "sourceBox")
            if (!box) return
            stop()
            box.popup.open()
        }
    }
}
