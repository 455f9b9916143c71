import QtQuick
import Brightmere
import Brightmere.Pages

// The desktop-background page with a picture of the user's own as its source.
BackgroundPage {
    anchors.fill: parent
    Component.onCompleted: viewModel.selectedSourceItem = viewModel.sourceItems[1]
}
