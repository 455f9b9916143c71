import QtQuick
import QtQuick.Controls
import Brightmere

// A drop-down list that keeps the size it had for the current choice while
// its list is open, so the row does not jump; a new choice is measured again
// once the list has closed.
ComboBox {
    id: root

    // Fusion draws the box's outline from its window colour: the theme's rim
    // source sets it 3:1 apart from the row. The list wears the window's own
    // colour, as every popup does.
    palette.window: WindowTheme.rimSource
    popup.palette.window: WindowTheme.window

    property real minWidth: 130
    property real maxWidth: 320

    // The size it had when its list last opened, held while the list is open.
    property real recordedWidth: 0
    property real recordedHeight: 0
    property bool pinned: false

    readonly property real naturalWidth: Math.min(maxWidth, Math.max(minWidth,
        implicitBackgroundWidth + leftInset + rightInset,
        Math.ceil(shown.advanceWidth) + leftPadding + rightPadding + (indicator ? indicator.width : 0) + 8))
    readonly property real naturalHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
        implicitContentHeight + topPadding + bottomPadding)

    // The width the current choice asks for.
    TextMetrics {
        id: shown
        font: root.font
        text: root.displayText
    }

    implicitWidth: pinned ? recordedWidth : naturalWidth
    implicitHeight: pinned ? recordedHeight : naturalHeight

    // Whenever the list is closed the size follows the choice (a model or a
    // choice set from outside too), so the size held is the one shown last.
    function record() {
        if (pinned) return
        recordedWidth = width
        recordedHeight = height
    }

    onWidthChanged: record()
    onHeightChanged: record()
    Component.onCompleted: record()

    // The list shows its entries whole: as wide as the widest (within the
    // window), never narrower than the box, kept inside the window's edges.
    TextMetrics {
        id: entry
        font: root.font
    }
    function widestEntry() {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            entry.text = textAt(i)
            widest = Math.max(widest, Math.ceil(entry.advanceWidth))
        }
        return widest
    }
    popup.leftMargin: 8
    popup.rightMargin: 8

    popup.onAboutToShow: {
        record()
        pinned = true
        const room = root.Window.width > 0 ? root.Window.width - 16 : Infinity
        popup.width = Math.min(room, Math.max(root.width, widestEntry() + leftPadding + rightPadding + 24))
    }
    popup.onClosed: {
        pinned = false
        record()
    }

    Accessible.role: Accessible.ComboBox
    // A list one only picks from shows its choice in a read-only field, which
    // a screen reader would meet as a nameless editable text inside the box.
    contentItem.Accessible.ignored: !editable
}
