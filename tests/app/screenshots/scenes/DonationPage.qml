import QtQuick
import Brightmere
import Brightmere.Screenshots

// The page in the shell as a new profile opens it from the page list.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: {
        DismissSplashScreen()
        Screenshot.navigate("DonationPage", undefined, NavigationLevel.Page)
    }
}
