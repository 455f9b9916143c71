import QtQuick
import Brightmere
import Brightmere.Screenshots

// The troubleshooting dialog over the shell, opened from the about page: a
// failing picture service, power saving on, background work fine and the
// folders not in use.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        Screenshot.answerHealthChecks()
        DismissSplashScreen()
        Screenshot.navigate("AboutPage", undefined, NavigationLevel.Page)
        Screenshot.click("troubleshooting", "dialog")
    }
}
