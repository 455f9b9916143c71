import QtQuick
import Brightmere
import Brightmere.Screenshots

// The confirmation a support link from outside asks for before its ticket
// opens in the form, over the about page it brings up.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.openLink("brightmere://support?id=0f8e2c3a-5b1d-4c6e-9a7f-2d4b6c8e0a1f&key=k3y")
    }
}
