import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The window's one place for dialogs: while DialogPresenter.current is set it
// shows that dialog modally, its body drawn by the dialog's own component,
// with up to three buttons (primary, secondary, close; an empty text hides
// one). Enter presses the default button, Esc the close button; the dialog
// itself may refuse to close. Focus starts on the default button.
Dialog {
    id: host

    readonly property ContentDialog dialog: DialogPresenter.current

    function press(button) {
        if (host.dialog)
            host.dialog.press(button)
    }

    function pressDefault() {
        if (host.dialog && host.dialog.defaultButton !== ContentDialogTypes.None)
            host.dialog.press(host.dialog.defaultButton)
    }

    function isDefault(button) {
        return host.dialog !== null && host.dialog.defaultButton === button
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 24
    bottomPadding: 16
    // A body as wide as a narrow window lets it (its width less 52) leaves
    // the sides 2 px: there they give way, so the dialog keeps clear of the
    // window's edges.
    horizontalPadding: parent.width > 580 ? 24 : 12
    // The title names the dialog for assistive technology; the body draws its own.
    title: host.dialog ? host.dialog.accessibleName : ""
    header: Item {}
    // Its own surface and rim, and the page behind veiled: a dark dialog in
    // the page's own colour would not stand apart from it.
    background: Rectangle {
        objectName: "dialogSurface"
        color: WindowTheme.dialogBackground
        border.color: WindowTheme.controlBorder
        radius: 8
    }
    Overlay.modal: Rectangle {
        objectName: "dialogScrim"
        color: WindowTheme.scrim
    }

    onDialogChanged: {
        if (host.dialog) {
            body.setSource(host.dialog.source, { dialog: host.dialog })
            host.open()
        } else {
            host.close()
            body.source = ""
        }
    }

    Component.onCompleted: DialogPresenter.attachHost()
    Component.onDestruction: DialogPresenter.detachHost()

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
        onActivated: host.press(ContentDialogTypes.Close)
    }

    Loader {
        id: body
    }

    footer: Pane {
        padding: 24
        horizontalPadding: host.leftPadding
        topPadding: 0
        background: null

        RowLayout {
            anchors.right: parent.right
            spacing: 8

            HostButton {
                id: primaryButton
                button: ContentDialogTypes.Primary
                text: host.dialog ? host.dialog.primaryButtonText : ""
                enabled: host.dialog ? host.dialog.isPrimaryButtonEnabled : false
                highlighted: host.isDefault(button)
                onClicked: host.press(button)
            }
            HostButton {
                id: secondaryButton
                button: ContentDialogTypes.Secondary
                text: host.dialog ? host.dialog.secondaryButtonText : ""
                enabled: host.dialog ? host.dialog.isSecondaryButtonEnabled : false
                highlighted: host.isDefault(button)
                onClicked: host.press(button)
            }
            HostButton {
                id: closeButton
                button: ContentDialogTypes.Close
                text: host.dialog ? host.dialog.closeButtonText : ""
                highlighted: host.isDefault(button)
                onClicked: host.press(button)
            }
        }
    }

    // Once the bindings that follow the newly opened dialog have settled.
    // The linter takes Qt.callLater for a property, not a method.
    onOpened: Qt.callLater(host.focusDefaultButton) // qmllint disable type

    function focusDefaultButton() {
        for (const b of [primaryButton, secondaryButton, closeButton]) {
            if (b.visible && b.enabled && b.highlighted)
                b.forceActiveFocus()
        }
    }

    component HostButton: PushButton {
        property int button: ContentDialogTypes.None

        objectName: "dialogButton_" + button
        visible: text.length > 0
        activeFocusOnTab: true
        Layout.minimumWidth: 96
        // The default button stands out: Enter presses it.
        palette.button: highlighted ? Qt.darker(WindowTheme.highlight, 1.35) : WindowTheme.button
        // A colour set here holds for every state: an off button must still look off.
        palette.buttonText: !enabled ? WindowTheme.disabledText
                                     : highlighted ? WindowTheme.highlightedText : WindowTheme.buttonText
        Accessible.role: Accessible.Button
        Accessible.name: text
    }
}
