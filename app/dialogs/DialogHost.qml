import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The window's one place for dialogs: while DialogPresenter.current is set it
// shows that dialog modally, its body drawn by the dialog's own component,
// with up to three buttons. Enter presses the default button, Esc the close
// button; the dialog itself may refuse to close.
Dialog {
    id: host

    readonly property ContentDialog dialog: DialogPresenter.current

    function buttonText(button) {
        if (!host.dialog)
            return ""
        if (button === ContentDialogTypes.Primary)
            return host.dialog.primaryButtonText
        if (button === ContentDialogTypes.Secondary)
            return host.dialog.secondaryButtonText
        return host.dialog.closeButtonText
    }

    function pressDefault() {
        if (host.dialog && host.dialog.defaultButton !== ContentDialogTypes.None)
            host.dialog.press(host.dialog.defaultButton)
    }

    // While a dialog is open these are the window's only Enter and Esc: a
    // shortcut of the shell on the same keys must be off while
    // DialogPresenter.current is set.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: host.opened
        onActivated: host.pressDefault()
    }
    Shortcut {
        sequence: "Esc"
        enabled: host.opened
        onActivated: host.dialog.press(ContentDialogTypes.Close)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 24
    bottomPadding: 16

    // The title names the dialog for assistive technology; the body draws its own.
    title: host.dialog ? host.dialog.accessibleName : ""
    header: Item {}

    onDialogChanged: {
        if (host.dialog) {
            body.setSource(host.dialog.source, { dialog: host.dialog })
            host.open()
        } else {
            host.close()
            body.source = ""
        }
    }
    // After the bindings that follow the new dialog have settled.
    onOpened: Qt.callLater(host.focusDefaultButton)

    // Focus starts on the default button, else on the first one shown.
    function focusDefaultButton() {
        let first = null
        for (let i = 0; i < buttons.count; ++i) {
            const b = buttons.itemAt(i)
            if (b && b.visible && (first === null || b.highlighted))
                first = b.highlighted ? b : (first || b)
        }
        if (first)
            first.forceActiveFocus()
    }

    Component.onCompleted: DialogPresenter.attachHost()
    Component.onDestruction: DialogPresenter.detachHost()

    contentItem: FocusScope {
        implicitWidth: body.implicitWidth
        implicitHeight: body.implicitHeight

        Loader {
            id: body
            anchors.fill: parent
        }
    }

    footer: Pane {
        padding: 24
        topPadding: 0
        background: null

        RowLayout {
            anchors.right: parent.right
            spacing: 8

            Repeater {
                id: buttons
                // Left to right: primary, secondary, close.
                model: [ContentDialogTypes.Primary, ContentDialogTypes.Secondary, ContentDialogTypes.Close]

                Button {
                    required property int modelData
                    readonly property int button: modelData
                    text: host.buttonText(button)
                    visible: text.length > 0
                    highlighted: host.dialog !== null && host.dialog.defaultButton === button
                    activeFocusOnTab: true
                    Layout.minimumWidth: 96
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                                onClicked: host.dialog.press(button)
                }
            }
        }
    }
}
