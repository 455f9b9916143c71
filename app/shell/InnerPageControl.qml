pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings page's body: its content, scrolling, beside a pane of links.
InnerPageControlCore {
    id: inner
    default property alias innerContent: contentHolder.data
    readonly property bool showsRightPane: rightPaneItems.length > 0 && width >= 900

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            // The page's body keeps a margin from the pane and the window's edges.
            Item {
                width: scroll.availableWidth
                implicitHeight: contentHolder.implicitHeight + 40
                Item {
                    id: contentHolder
                    x: 24
                    y: 16
                    width: parent.width - 48
                    implicitHeight: childrenRect.height
                }
            }
        }

        ColumnLayout {
            objectName: "rightPane"
            visible: inner.showsRightPane
            Layout.preferredWidth: 260
            Layout.alignment: Qt.AlignTop
            spacing: 4

            Repeater {
                model: inner.rightPaneItems
                delegate: RowLayout {
                    id: link
                    required property var modelData
                    spacing: 8
                    Label {
                        text: link.modelData.icon
                        Accessible.ignored: true
                    }
                    Button {
                        flat: true
                        visible: link.modelData.hyperlinkTitle.trim().length > 0
                        text: link.modelData.hyperlinkTitle
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        onClicked: {
                            inner.hyperlinkClicked(link.modelData.hyperlinkTag)
                            Qt.openUrlExternally(link.modelData.hyperlinkUri)
                        }
                    }
                }
            }
        }
    }
}
