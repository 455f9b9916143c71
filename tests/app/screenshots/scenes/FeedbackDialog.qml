import QtQuick
import Brightmere
import Brightmere.Screenshots

// The support form over the shell, opened from the about page of a build
// that names a support server.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("AboutPage", undefined, NavigationLevel.Page)
        Screenshot.click("supportTicket", "dialog")
    }
}
