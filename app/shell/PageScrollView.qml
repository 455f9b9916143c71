import QtQuick
import QtQuick.Controls

// A page's scrolling body. The keyboard's focus moving to a control of its
// content outside the shown part scrolls that control into view, as a
// pointer would have found it.
ScrollView {
    id: scroll
    contentWidth: availableWidth

    function reveal(item) {
        const flick = scroll.contentItem
        let inside = false
        for (let at = item; at && !inside; at = at.parent)
            inside = at === flick.contentItem
        if (!inside || !item.visible) return
        const top = item.mapToItem(flick.contentItem, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, Math.max(0, flick.contentHeight - flick.height))
    }
    Window.onActiveFocusItemChanged: reveal(Window.activeFocusItem)
}
