import QtQuick
import Brightmere
import Brightmere.Screenshots

// The support form over the shell, as a build without a support server shows it.
RootFrame {
    anchors.fill: parent
    Component.onCompleted: Screenshot.showFeedback()
}
