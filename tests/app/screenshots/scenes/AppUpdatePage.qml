import QtQuick
import Brightmere
import Brightmere.Screenshots

// The update wizard over the shell, where an update's notification opens it.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("AppUpdatePage", undefined, NavigationLevel.Root)
    }
}
