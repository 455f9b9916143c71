import QtQuick
import Brightmere
import Brightmere.Screenshots

// A message dialog with three buttons over the shell.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.showMessage("Update available",
            "A new version of Brightmere is ready to install. It brings a calmer slideshow and two new picture sources.\\r\\nInstall it now?",
            "Install", "Not now", "Later")
    }
}
