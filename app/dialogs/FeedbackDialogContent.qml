import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// The body of the feedback dialog: the form, or the loading, sending, sent
// and error panels, as the model's flags say. The boxes check the form on
// every keystroke from their live text, and write it back to the model once
// the keyboard leaves them (a press of a dialog button takes it first).
ColumnLayout {
    id: content

    required property FeedbackDialog dialog
    readonly property FeedbackDialogModel model: content.dialog.viewModel
    readonly property WindowSize room: WindowSize { item: content }
    readonly property real boxWidth: content.room.width > 532 ? 480 : Math.max(200, content.room.width - 52)

    spacing: 12
    width: content.boxWidth

    // The boxes keep a rim that stands out from the dialog, focused or not.
    component FormField: TextField {
        palette.window: WindowTheme.rimSource
        palette.highlight: WindowTheme.rimHighlight
    }

    Heading {
        Layout.preferredWidth: content.boxWidth
        text: content.dialog.title
        visible: text.length > 0
        font.pixelSize: 20
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }

    // Loading a reopened ticket.
    RowLayout {
        objectName: "loadingPanel"
        visible: !content.model.isInitialized
        spacing: 12
        BusyRing { running: parent.visible; Layout.preferredWidth: 32; Layout.preferredHeight: 32; Accessible.name: Strings.get("FeedbackDialog_Loading") }
        Label { text: Strings.get("FeedbackDialog_Loading"); Accessible.role: Accessible.StaticText; Accessible.name: text }
    }

    // The form.
    ColumnLayout {
        objectName: "composePanel"
        Layout.preferredWidth: content.boxWidth
        visible: content.model.isCompose && content.model.isInitialized
        spacing: 8

        Label {
            Layout.fillWidth: true
            visible: !content.dialog.isSendingAvailable
            objectName: "notAvailable"
            text: Strings.get("FeedbackDialog_NotAvailable")
            wrapMode: Text.Wrap
            color: content.palette.placeholderText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            visible: content.model.hasSendError
            objectName: "errorPanel"
            text: Strings.get("FeedbackDialog_SendError")
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            visible: content.model.hasTicketLoadError
            objectName: "ticketLoadError"
            text: Strings.get("FeedbackDialog_TicketNotRead")
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            visible: content.model.isAddIntoExistingTicketMode
            objectName: "existingTicketLine"
            text: Strings.format("FeedbackDialog_ExistingTicket", [content.model.feedbackSubject, content.model.authorName])
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Label { text: Strings.get("FeedbackDialog_SubjectLabel") }
        FormField {
            id: subjectBox
            objectName: "subjectBox"
            Layout.fillWidth: true
            text: content.model.feedbackSubject
            maximumLength: content.model.maxFeedbackSubjectChars
            enabled: !content.model.isAddIntoExistingTicketMode
            placeholderText: Strings.get("FeedbackDialog_SubjectPlaceholder")
            activeFocusOnTab: true
            Accessible.name: Strings.get("FeedbackDialog_SubjectLabel")
            onTextEdited: content.dialog.feedbackSubjectTextChanged(text)
            onEditingFinished: content.model.feedbackSubject = text
        }
        Label { text: Strings.get("FeedbackDialog_NameLabel") }
        FormField {
            objectName: "nameBox"
            Layout.fillWidth: true
            text: content.model.authorName
            enabled: !content.model.isAddIntoExistingTicketMode
            placeholderText: Strings.get("FeedbackDialog_NamePlaceholder")
            activeFocusOnTab: true
            Accessible.name: Strings.get("FeedbackDialog_NameLabel")
            onEditingFinished: content.model.authorName = text
        }
        Label { text: Strings.get("FeedbackDialog_EmailLabel"); visible: emailBox.visible }
        FormField {
            id: emailBox
            objectName: "emailBox"
            Layout.fillWidth: true
            visible: !content.model.isAddIntoExistingTicketMode
            text: content.model.authorEmail
            inputMethodHints: Qt.ImhEmailCharactersOnly
            placeholderText: Strings.get("FeedbackDialog_EmailPlaceholder")
            activeFocusOnTab: true
            Accessible.name: Strings.get("FeedbackDialog_EmailLabel")
            // Marked once something is typed that is no address.
            readonly property bool invalid: text.length > 0 && !content.model.isAuthorEmailValid
            onTextEdited: content.dialog.authorEmailTextChanged(text)
            onEditingFinished: content.model.authorEmail = text
        }
        Label {
            visible: emailBox.invalid
            text: Strings.get("FeedbackDialog_EmailInvalid")
            font.pixelSize: 12
            color: WindowTheme.error
        }
        Label { text: Strings.get("FeedbackDialog_MessageLabel") }
        ScrollView {
            id: messageScroller
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(96, Math.min(200, content.room.height - 460))
            // Rimmed as Fusion rims the boxes above.
            background: Rectangle {
                color: content.palette.base
                radius: 2
                border.color: messageBox.activeFocus ? WindowTheme.rimHighlight : WindowTheme.controlBorder
            }
            MultiLineField {
                id: messageBox
                objectName: "messageBox"
                text: content.model.feedbackContent
                wrapMode: TextEdit.Wrap
                placeholderText: Strings.get("FeedbackDialog_MessagePlaceholder")
                activeFocusOnTab: true
                Accessible.name: Strings.get("FeedbackDialog_MessageLabel")
                onTextChanged: {
                    // The box holds no more than the maximum.
                    if (length > content.model.maxFeedbackContentChars) {
                        remove(content.model.maxFeedbackContentChars, length)
                        return
                    }
                    content.dialog.feedbackContentTextChanged(text)
                }
                onEditingFinished: content.model.feedbackContent = text
            }
        }
        Label {
            objectName: "counter"
            Layout.alignment: Qt.AlignRight
            text: content.model.charsCounter
            font.pixelSize: 12
            color: content.palette.placeholderText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // Sending.
    RowLayout {
        objectName: "sendingPanel"
        visible: content.model.isSendingData
        spacing: 12
        BusyRing { running: parent.visible; Layout.preferredWidth: 32; Layout.preferredHeight: 32; Accessible.name: Strings.get("FeedbackDialog_Sending") }
        Label { text: Strings.get("FeedbackDialog_Sending"); Accessible.role: Accessible.StaticText; Accessible.name: text }
    }

    // Sent.
    ColumnLayout {
        objectName: "sentPanel"
        Layout.preferredWidth: content.boxWidth
        visible: content.model.isSended
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: Strings.get("FeedbackDialog_Sent")
            wrapMode: Text.Wrap
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            objectName: "ticketLink"
            visible: String(content.model.ticketUri).length > 0
            text: Strings.get("FeedbackDialog_TicketLink")
            flat: true
            leftPadding: 0
            palette.buttonText: content.palette.link
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            onClicked: {
                content.dialog.hyperlinkClicked()
                Qt.openUrlExternally(content.model.ticketUri)
            }
        }
    }
}
