import QtQuick
import QtQuick.Controls

// A drop-down list that keeps the size it had for the current choice while
// its list is open, so the row does not jump; a new choice is measured again
// once the list has closed.
ComboBox {
    id: root

    property real minWidth: 130
    property real maxWidth: 320

    property real recordedWidth: 0
    property real recordedHeight: 0
    property int recordedIndex: -1
    property bool selectionChanged: false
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

    function record() {
        if (recordedWidth === 0 || recordedHeight === 0 || selectionChanged) {
            selectionChanged = false
            recordedIndex = currentIndex
            recordedWidth = width
            recordedHeight = height
        }
    }

    onWidthChanged: record()
    onHeightChanged: record()
    Component.onCompleted: record()

    popup.onAboutToShow: {
        record()
        pinned = true
    }
    popup.onClosed: {
        selectionChanged = currentIndex !== recordedIndex
        pinned = false
        // Measure the new choice even when the size stays the same.
        if (selectionChanged) record()
    }

    Accessible.role: Accessible.ComboBox
}
