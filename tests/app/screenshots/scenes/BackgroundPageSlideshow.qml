import QtQuick
import Brightmere
import Brightmere.Pages

// The desktop-background page showing a slideshow of folders.
BackgroundPage {
    anchors.fill: parent
    Component.onCompleted: viewModel.selectedSourceItem = viewModel.sourceItems[6]
}
