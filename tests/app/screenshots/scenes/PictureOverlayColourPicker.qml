import QtQuick
import Brightmere
import "../../pages/PageItems.js" as PageItems
import Brightmere.Screenshots

// The text-overlay editor of the desktop background in the shell with the
// text colour's picker open.
RootFrame {
    id: root
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.storeSource(0, 1)
        DismissSplashScreen()
        Screenshot.navigate("BackgroundPage", undefined, NavigationLevel.Page)
        Screenshot.navigate("PictureOverlayPage", 0, NavigationLevel.SubPage)
    }
    // Once the editor is in.
    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: {
            if (!Screenshot.pagesIn()) return
            const button = PageItems.findByName(root.navigation.contentFrame.currentPage, "fontColorButton")
            if (!button) return
            stop()
            button.clicked()
        }
    }
}
