import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing

// A real message dialog in a real dialog host, driven from the keyboard.
TestCase {
    id: testCase
    name: "MessageDialog"
    width: 800
    height: 600
    when: windowShown

    DialogHost {
        id: host
    }

    MessageDialogProbe {
        id: probe
    }

    function openDialog(defaultButton) {
        probe.refuseClosing = false
        probe.show("Update available", "A new version is ready.", "Install", "Not now", "Later", defaultButton)
        tryVerify(() => host.opened, 5000, "the dialog opens")
        verify(DialogPresenter.current !== null)
        // Focus waits on the default button, so Tab and Space work from there.
        tryVerify(() => testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.highlighted === true, 5000)
    }

    function cleanup() {
        probe.refuseClosing = false
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        tryVerify(() => !host.visible)
    }

    function test_enterPressesTheDefaultButton_data() {
        return [
            { tag: "default left to the dialog: primary", defaultButton: -1, result: ContentDialogTypes.Primary },
            { tag: "secondary given", defaultButton: ContentDialogTypes.Secondary, result: ContentDialogTypes.Secondary },
            { tag: "close given", defaultButton: ContentDialogTypes.Close, result: ContentDialogTypes.None },
        ]
    }

    function test_enterPressesTheDefaultButton(data) {
        openDialog(data.defaultButton)
        keyClick(Qt.Key_Return)
        tryVerify(() => probe.finished, 5000)
        compare(probe.result, data.result)
        compare(probe.failure, "")
        tryVerify(() => !host.visible)
    }

    function test_escapePressesTheCloseButton() {
        openDialog(-1)
        keyClick(Qt.Key_Escape)
        tryVerify(() => probe.finished, 5000)
        compare(probe.result, ContentDialogTypes.None)
    }

    function test_refusedClosingKeepsTheDialogOpen() {
        openDialog(-1)
        probe.refuseClosing = true
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Return)
        compare(probe.closingsRefused, 2)
        verify(host.opened)
        verify(!probe.finished)
        probe.refuseClosing = false
        keyClick(Qt.Key_Escape)
        tryVerify(() => probe.finished, 5000)
        compare(probe.result, ContentDialogTypes.None)
    }

    function test_messageOnlyShowsOneCloseButtonAndNoTitle() {
        probe.showMessage("", "Only a message")
        tryVerify(() => host.opened, 5000)
        const dialog = DialogPresenter.current
        compare(dialog.primaryButtonText, "")
        compare(dialog.secondaryButtonText, "Close")
        compare(dialog.closeButtonText, "")
        compare(dialog.viewModel.hasTitle, false)
        keyClick(Qt.Key_Return)
        tryVerify(() => probe.finished, 5000)
        compare(probe.result, ContentDialogTypes.Secondary)
    }

    function findByText(item, text) {
        if (item.text === text && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    function test_extraContentShowsBelowTheMessage() {
        probe.showWithHyperlink("What's new", "Version 2 is out.", "Read the changes", "https://example.invalid/changes")
        tryVerify(() => host.opened, 5000)
        const link = findByText(host.contentItem, "Read the changes")
        verify(link !== null, "the hyperlink is drawn")
        compare(link.Accessible.role, Accessible.Link)
        const message = findByText(host.contentItem, "Version 2 is out.")
        verify(message !== null)
        verify(link.mapToItem(null, 0, 0).y > message.mapToItem(null, 0, 0).y, "below the message")
        keyClick(Qt.Key_Escape)
        tryVerify(() => probe.finished, 5000)
    }
}
