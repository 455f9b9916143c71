import QtQuick
import QtQuick.Controls

// A text area that Tab and Shift+Tab leave, as in the desktop's own apps:
// Qt's TextArea types a tab character and traps the keyboard in the box.
TextArea {
    id: field

    function moveFocus(forward, event) {
        const next = field.nextItemInFocusChain(forward)
        if (next && next !== field) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        event.accepted = true
    }

    Keys.onTabPressed: (event) => moveFocus(true, event)
    Keys.onBacktabPressed: (event) => moveFocus(false, event)
}
