import QtQuick

// The size of the window an item is shown in, read from the window itself:
// one way for every part made away from the window and put in it later, as
// a dialog's body is, made by the dialog host before the dialog opens.
// Nothing (0) while the item is in no window.
QtObject {
    id: size

    required property Item item
    readonly property real width: size.item && size.item.Window.window ? size.item.Window.window.width : 0
    readonly property real height: size.item && size.item.Window.window ? size.item.Window.window.height : 0
}
