import QtQuick
import Brightmere

// The window's content as it opens.
RootFrame {
    anchors.fill: parent
}
