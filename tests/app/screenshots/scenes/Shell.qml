import QtQuick
import Brightmere

// The shell as a person finds it after start-up: the first page open.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: DismissSplashScreen()
}
