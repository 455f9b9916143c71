pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings page's body: its content, scrolling, beside a pane of links;
// where the page is too narrow for both, the links follow the content.
InnerPageControlCore {
    id: inner
    default property alias innerContent: contentHolder.data
    readonly property bool hasRightPane: rightPaneItems.length > 0
    readonly property bool showsRightPane: hasRightPane && width >= 900

    RowLayout {
        anchors.fill: parent
        spacing: 24

        PageScrollView {
            id: scroll
            objectName: "pageScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            // The page's body keeps a margin from the pane and the window's edges.
            PageColumn {
                width: scroll.availableWidth
                Item {
                    id: contentHolder
                    width: parent.width
                    implicitHeight: childrenRect.height
                }
                Item {
                    id: belowHolder
                    y: contentHolder.implicitHeight + (implicitHeight > 0 ? 24 : 0)
                    width: parent.width
                    implicitHeight: inner.hasRightPane && !inner.showsRightPane ? rightPane.implicitHeight : 0
                }
            }
        }

        Item {
            id: sideHolder
            visible: inner.showsRightPane
            Layout.preferredWidth: 260
            Layout.fillHeight: true
        }
    }

    ColumnLayout {
        id: rightPane
        objectName: "rightPane"
        // The linter types this choice of two items as QObject.
        parent: inner.showsRightPane ? sideHolder : belowHolder // qmllint disable type
        visible: inner.hasRightPane
        width: parent.width
        spacing: 4

        Repeater {
            model: inner.rightPaneItems
            delegate: Button {
                id: link
                required property var modelData
                flat: true
                visible: modelData.hyperlinkTitle.trim().length > 0
                text: modelData.hyperlinkTitle
                // The link's glyph as the theme's icon; a link without one has none.
                icon.name: Glyphs.iconName(modelData.icon)
                icon.color: palette.buttonText
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: text
                onClicked: {
                    inner.hyperlinkClicked(modelData.hyperlinkTag)
                    Qt.openUrlExternally(modelData.hyperlinkUri)
                }
            }
        }
    }
}
