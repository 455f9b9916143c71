import QtQuick
import QtQuick.Controls

// A title over what follows it, which a screen reader tells as a heading:
// Qt 6.4 tells a Label as a label whatever its Accessible.role says, so the
// title speaks through a plain item laid over its text.
Label {
    id: root
    Accessible.ignored: true

    Item {
        objectName: "heading"
        anchors.fill: parent
        Accessible.role: Accessible.Heading
        Accessible.name: root.text
    }
}
