import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The about page's support road to the maker's server on a loopback port:
// the support entry opens the form, a support ticket handed to the page is
// read back from the server's recorded answers and shown, and an answer that
// cannot be read says so and leaves an ordinary new-ticket form.
TestCase {
    id: testCase
    name: "AboutSupportTickets"
    width: 900
    height: 760
    visible: true
    when: windowShown

    SupportTicketServer {
        id: server
    }

    DialogHost {
        id: host
    }

    Component {
        id: aboutComponent
        AboutPage {
            width: testCase.width
            height: testCase.height
        }
    }

    property var page: null

    function part(name) {
        tryVerify(() => findChild(host.contentItem, name) !== null, 5000, name)
        return findChild(host.contentItem, name)
    }
    function feedbackDialog() {
        const d = DialogPresenter.current
        return d !== null && d.viewModel !== undefined && d.viewModel.isCompose !== undefined ? d : null
    }
    function waitForFeedbackDialog() {
        tryVerify(() => feedbackDialog() !== null && host.opened, 10000, "the feedback dialog opens")
        tryVerify(() => feedbackDialog().viewModel.isInitialized, 15000, "the ticket has been read")
        waitForRendering(host.contentItem)
        return feedbackDialog()
    }

    function initTestCase() {
        const names = server.serve(Qt.resolvedUrl("support-tickets.json"))
        verify(names.length > 0, "the recorded answers are served")
        tryVerify(() => server.online(), 10000, "the program sees the wired network")
    }
    function init() {
        page = createTemporaryObject(aboutComponent, testCase)
        waitForRendering(page)
    }
    function cleanup() {
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        tryVerify(() => DialogPresenter.current === null && !host.visible, 5000, "the dialog is closed")
    }

    function test_theSupportEntryOpensANewForm() {
        const entry = PageItems.findByName(page, "supportTicket")
        verify(entry.visible && entry.enabled)
        entry.forceActiveFocus()
        keyClick(Qt.Key_Space)
        const dialog = waitForFeedbackDialog()
        verify(part("composePanel").visible)
        verify(!part("ticketLoadError").visible)
        verify(!part("existingTicketLine").visible)
        verify(part("subjectBox").enabled)
        verify(part("emailBox").visible)
        compare(dialog.viewModel.isAddIntoExistingTicketMode, false)
        compare(server.writes(), 0, "opening the form sends nothing")
        // An empty form cannot be sent, and its Send button looks so.
        const send = findChild(host.footer, "dialogButton_" + ContentDialogTypes.Primary)
        const cancel = findChild(host.footer, "dialogButton_" + ContentDialogTypes.Secondary)
        verify(!send.enabled && cancel.enabled)
        verify(!Qt.colorEqual(send.palette.buttonText, cancel.palette.buttonText), "an off button looks off")
    }

    function test_aTicketIsReadFromTheServer_data() {
        return [
            { tag: "readable", ticket: "readable", title: "Pictures stopped", author: "Ann" },
            { tag: "member names in lower case", ticket: "lowerCaseMembers", title: "Lock screen stays grey", author: "Bo" },
            { tag: "refused with 500", ticket: "refused" },
            { tag: "unknown ticket (404)", ticket: "unknown" },
            { tag: "an HTML page instead of JSON", ticket: "notJson" },
            { tag: "no identifier in the answer", ticket: "noIdentifier" },
            { tag: "a member of the wrong kind", ticket: "wrongKind" },
            { tag: "a blank answer", ticket: "blank" },
        ]
    }
    function test_aTicketIsReadFromTheServer(data) {
        const readsBefore = server.readsOf(data.ticket)
        // The program's own ticket (the support route without an outside
        // link) opens at once.
        page.UpdateView(server.ticket(data.ticket, false))
        const dialog = waitForFeedbackDialog()
        verify(server.readsOf(data.ticket) > readsBefore, "read from the server")
        compare(server.writes(), 0, "reading sends nothing")
        verify(!part("loadingPanel").visible)
        verify(part("composePanel").visible)
        const readable = data.title !== undefined
        compare(dialog.viewModel.isAddIntoExistingTicketMode, readable)
        compare(part("ticketLoadError").visible, !readable, "the message on an unreadable answer")
        compare(part("existingTicketLine").visible, readable)
        if (readable) {
            const line = part("existingTicketLine").text
            verify(line.indexOf(data.title) >= 0, line)
            verify(line.indexOf(data.author) >= 0, line)
            compare(part("subjectBox").text, data.title)
            verify(!part("subjectBox").enabled)
            verify(!part("emailBox").visible)
        } else {
            // An ordinary new-ticket form: every box open, the address asked for.
            verify(part("subjectBox").enabled)
            verify(part("nameBox").enabled)
            verify(part("emailBox").visible)
            verify(part("ticketLoadError").text.length > 0)
        }
    }

    function test_aTicketFromALinkIsReadOnlyOnceTheUserAgrees() {
        const readsBefore = server.readsOf("readable")
        page.UpdateView(server.ticket("readable", true))
        // First the question, naming the ticket; nothing is read yet.
        tryVerify(() => DialogPresenter.current !== null && host.opened, 10000, "the question")
        verify(feedbackDialog() === null)
        compare(server.readsOf("readable"), readsBefore)
        DialogPresenter.current.press(ContentDialogTypes.Primary)
        const dialog = waitForFeedbackDialog()
        verify(server.readsOf("readable") > readsBefore)
        verify(dialog.viewModel.isAddIntoExistingTicketMode)
        verify(part("existingTicketLine").text.indexOf("Pictures stopped") >= 0)
    }

    function test_aTicketFromALinkGoesIntoTheOpenFormThatShowsWhoseItIs() {
        page.UpdateView(server.ticket("refused", false))
        const dialog = waitForFeedbackDialog()
        page.UpdateView(server.ticket("readable", true))
        // No question waits behind the form: the form itself shows the ticket.
        tryVerify(() => dialog.viewModel.isAddIntoExistingTicketMode, 15000)
        compare(feedbackDialog(), dialog, "no second dialog")
        verify(part("existingTicketLine").text.indexOf("Pictures stopped") >= 0)
    }

    function test_aSecondTicketGoesIntoTheOpenForm() {
        page.UpdateView(server.ticket("refused", false))
        const dialog = waitForFeedbackDialog()
        verify(part("ticketLoadError").visible)
        // The form stays the same; the readable ticket replaces the failed one.
        page.UpdateView(server.ticket("readable", false))
        tryVerify(() => dialog.viewModel.isAddIntoExistingTicketMode, 15000)
        compare(feedbackDialog(), dialog, "no second dialog")
        verify(!part("ticketLoadError").visible)
        verify(part("existingTicketLine").visible)
        // And back: a ticket that cannot be read leaves no stale ticket behind.
        page.UpdateView(server.ticket("notJson", false))
        tryVerify(() => dialog.viewModel.hasTicketLoadError, 15000)
        verify(!dialog.viewModel.isAddIntoExistingTicketMode)
        verify(part("emailBox").visible)
    }
}
