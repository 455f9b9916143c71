import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// Stands for a page that is not built yet and names it.
PageBase {
    id: page
    readonly property string title: Strings.get(pageType + "/Title")

    Accessible.role: Accessible.Pane
    Accessible.name: title

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        // Over the shell there is no breadcrumb to name the page.
        Heading {
            Layout.fillWidth: true
            visible: page.StackView.view !== null && page.StackView.view.objectName === "overlayStack"
            text: page.title
            font.pixelSize: 24
            elide: Text.ElideRight
        }
        Label {
            objectName: "placeholderText"
            Layout.fillWidth: true
            text: Strings.format("Shell_PlaceholderText", [page.pageType])
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { Layout.fillHeight: true }
    }
}
