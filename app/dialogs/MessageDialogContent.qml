import QtQuick
import QtQuick.Controls
import Brightmere

// The body of a message dialog: the title, the message and the extra content
// below it, as wide as the window allows (MessageBoxDialog.contentWidthFor).
Column {
    id: content

    required property MessageBoxDialog dialog
    readonly property var extra: content.dialog.extraContent
    readonly property WindowSize room: WindowSize { item: content }
    readonly property real boxWidth: content.dialog.contentWidthFor(content.room.width)

    spacing: 12

    Heading {
        width: content.boxWidth
        text: content.dialog.viewModel.title
        visible: content.dialog.viewModel.hasTitle
        font.pixelSize: 20
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }
    Label {
        width: content.boxWidth
        text: content.dialog.viewModel.message
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        lineHeight: 1.15
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Label {
        width: content.boxWidth
        visible: content.extra.kind === "text"
        text: content.extra.text !== undefined ? content.extra.text : ""
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Button {
        visible: content.extra.kind === "hyperlink"
        text: content.extra.text !== undefined ? content.extra.text : ""
        flat: true
        leftPadding: 0
        palette.buttonText: content.palette.link
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        onClicked: Qt.openUrlExternally(content.extra.link)
    }
}
