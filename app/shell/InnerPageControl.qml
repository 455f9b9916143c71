pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings page's body: its content, scrolling, beside a pane of links.
InnerPageControlCore {
    id: inner
    default property alias innerContent: contentHolder.content
    readonly property bool showsRightPane: rightPaneItems.length > 0 && width >= 900

    // The keyboard's focus moved to a control of the page outside the shown
    // part: scrolled to, as a pointer would have found it.
    function reveal(item) {
        let inside = false
        for (let at = item; at && !inside; at = at.parent)
            inside = at === contentHolder
        if (!inside || !item.visible) return
        const flick = scroll.contentItem
        const top = item.mapToItem(flick.contentItem, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, Math.max(0, flick.contentHeight - flick.height))
    }
    Window.onActiveFocusItemChanged: reveal(Window.activeFocusItem)

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ScrollView {
            id: scroll
            objectName: "pageScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            // The page's body keeps a margin from the pane and the window's edges.
            PageColumn {
                id: contentHolder
                width: scroll.availableWidth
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
