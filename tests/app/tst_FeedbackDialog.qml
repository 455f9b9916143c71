import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing

// The feedback dialog in a real dialog host, typed into from the keyboard,
// sending to the support server on a loopback port.
TestCase {
    id: testCase
    name: "FeedbackDialog"
    width: 900
    height: 760
    visible: true
    when: windowShown

    DialogHost {
        id: host
    }

    FeedbackServerProbe {
        id: server
    }

    Component {
        id: rootFrame
        RootFrame {}
    }

    function part(name) {
        tryVerify(() => findChild(host.contentItem, name) !== null, 5000, name)
        return findChild(host.contentItem, name)
    }
    function sendButton() {
        return findChild(host.footer, "dialogButton_" + ContentDialogTypes.Primary)
    }
    function type(name, text) {
        const box = part(name)
        box.forceActiveFocus()
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        for (const c of text)
            keyClick(c)
        return box
    }
    function openForm(withTicket) {
        server.open(withTicket)
        tryVerify(() => host.opened && DialogPresenter.current !== null, 5000, "the dialog opens")
        waitForRendering(host.contentItem)
    }

    function cleanup() {
        testCase.Window.window.width = 900
        if (DialogPresenter.current) {
            tryVerify(() => !DialogPresenter.current.viewModel.isSendingData, 10000)
            DialogPresenter.current.hide()
        }
        tryVerify(() => !host.visible)
    }

    function test_typingChecksTheFormAndSendShowsTheTicket() {
        openForm(false)
        verify(!part("notAvailable").visible)
        verify(!sendButton().enabled)
        type("subjectBox", "Pictures")
        type("emailBox", "ann@")
        verify(!sendButton().enabled)
        type("messageBox", "They stopped.")
        compare(part("counter").text, "13/5000")
        verify(!sendButton().enabled, "an address ending with @ is no address")
        type("emailBox", "ann@example.org")
        tryVerify(() => sendButton().enabled)

        const before = server.writes()
        mouseClick(sendButton())
        verify(part("sendingPanel").visible)
        tryVerify(() => part("sentPanel").visible, 10000, "sent")
        verify(part("ticketLink").visible)
        compare(DialogPresenter.current.viewModel.ticketUri, "https://maker.test/t/78")
        compare(server.writes(), before + 1)
        // Only closing is left.
        verify(!sendButton().visible)
    }

    // Typing checks the form from what the boxes show; the form's values
    // take a box's text once the keyboard leaves it, and a click on Send
    // takes the keyboard first, so what was typed last goes out.
    function test_theBoxesGiveTheirTextToTheFormWhenTheKeyboardLeavesThem() {
        openForm(false)
        const model = DialogPresenter.current.viewModel
        const boxes = [
            { name: "subjectBox", text: "Pictures", value: () => model.feedbackSubject },
            { name: "nameBox", text: "Ann", value: () => model.authorName },
            { name: "emailBox", text: "ann@example.org", value: () => model.authorEmail },
        ]
        for (const box of boxes) {
            type(box.name, box.text)
            verify(!box.value(), box.name + " keeps the form's value while typed into")
            keyClick(Qt.Key_Tab)
            compare(box.value(), box.text, box.name + " once left")
        }
        type("messageBox", "They stopped.")
        compare(part("counter").text, "13/5000")
        compare(model.feedbackContent, "")
        tryVerify(() => sendButton().enabled, 2000, "the live text makes the form whole")
        // Typed back to nothing, the form is not whole any more.
        type("messageBox", "")
        verify(!sendButton().enabled, "an emptied message")
        type("messageBox", "They stopped.")
        tryVerify(() => sendButton().enabled)
        mouseClick(sendButton())
        compare(model.feedbackContent, "They stopped.")
        tryVerify(() => part("sentPanel").visible, 10000, "sent")
        const sent = server.lastWrite()
        for (const text of ["Pictures", "Ann", "ann@example.org", "They stopped."])
            verify(sent.indexOf(text) >= 0, text + " in " + sent)
    }

    // Tab and Shift+Tab leave the message box for the dialog's other
    // controls (Cancel among them), and type nothing into it.
    function test_tabLeavesTheMessageBox() {
        openForm(false)
        const box = type("messageBox", "Hi")
        for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
            box.forceActiveFocus()
            keyClick(key, key === Qt.Key_Backtab ? Qt.ShiftModifier : Qt.NoModifier)
            verify(!box.activeFocus, "the keyboard left the message box")
            verify(testCase.Window.activeFocusItem !== null)
            compare(box.text, "Hi")
        }
        // Forward from the message box, the keyboard reaches the dialog's buttons.
        box.forceActiveFocus()
        let steps = 0
        while (steps < 10 && !isButtonOf(host.footer, testCase.Window.activeFocusItem)) {
            keyClick(Qt.Key_Tab)
            ++steps
        }
        verify(steps < 10, "Tab never reached the dialog's buttons")
    }
    function isButtonOf(bar, item) {
        for (let at = item; at; at = at.parent)
            if (at === bar) return true
        return false
    }

    function test_escapeDoesNotCloseWhileSending() {
        openForm(false)
        type("subjectBox", "Pictures")
        type("emailBox", "ann@example.org")
        type("messageBox", "They stopped.")
        tryVerify(() => sendButton().enabled)
        const dialog = DialogPresenter.current
        mouseClick(sendButton())
        verify(dialog.viewModel.isSendingData)
        keyClick(Qt.Key_Escape)
        compare(DialogPresenter.current, dialog, "Esc while sending")
        tryVerify(() => dialog.viewModel.isSended, 10000)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !host.visible, 5000, "closes once sent")
    }

    function test_aSupportLinkAddsToItsTicketOnlyOnSend() {
        openForm(true)
        tryVerify(() => DialogPresenter.current.viewModel.isInitialized, 10000)
        const line = part("existingTicketLine")
        verify(line.visible)
        verify(line.text.indexOf("Pictures stopped") >= 0, line.text)
        verify(line.text.indexOf("Ann") >= 0, line.text)
        compare(part("subjectBox").text, "Pictures stopped")
        verify(!part("subjectBox").enabled)
        verify(!part("emailBox").visible)
        const before = server.writes()
        type("messageBox", "Still stuck.")
        tryVerify(() => sendButton().enabled)
        compare(server.writes(), before, "nothing goes out before Send")
        mouseClick(sendButton())
        tryVerify(() => DialogPresenter.current.viewModel.isSended, 10000)
        compare(server.writes(), before + 1)
    }

    // In a narrow window the form over the shell keeps clear of the window's
    // edges, Send and Cancel inside it, as in a wide one.
    function test_theFormKeepsClearOfTheWindowsEdges_data() {
        return [
            { tag: "wide", width: 900 },
            { tag: "narrow", width: 480 },
            { tag: "the narrowest window", width: 360 },
        ]
    }
    function test_theFormKeepsClearOfTheWindowsEdges(data) {
        testCase.Window.window.width = data.width
        const frame = createTemporaryObject(rootFrame, testCase, { width: data.width, height: 760 })
        frame.DismissSplashScreen()
        tryCompare(frame, "navigationVisible", true)
        tryCompare(host.parent, "width", data.width)
        openForm(false)
        const surface = host.background
        const left = surface.mapToItem(null, 0, 0).x
        verify(left >= 8, "clear of the left edge: " + left)
        verify(left + surface.width <= data.width - 8, "clear of the right edge: " + left + " + " + surface.width)
        const box = part("messageBox").mapToItem(surface, 0, 0)
        verify(box.x > 0 && box.x + part("messageBox").width < surface.width, "the message box inside the form")
        for (const button of [ContentDialogTypes.Primary, ContentDialogTypes.Secondary]) {
            const shown = findChild(host.footer, "dialogButton_" + button)
            verify(shown && shown.visible, "button " + button)
            const at = shown.mapToItem(surface, 0, 0)
            verify(at.x >= 0 && at.x + shown.width <= surface.width, "button " + button + " inside the form")
        }
    }
}
