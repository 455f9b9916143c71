import QtQuick

// A page's content column: the whole width less its margins, up to a
// readable measure, and centred beyond it, as settings apps lay out a wide
// window (rows 1 600 px long put a label and its control too far apart).
Item {
    id: column

    default property alias content: holder.data
    property real margin: 24
    property real topMargin: 16
    property real bottomMargin: 24
    readonly property real readableWidth: 1000

    implicitHeight: holder.implicitHeight + topMargin + bottomMargin

    Item {
        id: holder
        objectName: "pageColumn"
        width: Math.max(0, Math.min(column.width - 2 * column.margin, column.readableWidth))
        x: Math.round((column.width - width) / 2)
        y: column.topMargin
        implicitHeight: childrenRect.height
    }
}
