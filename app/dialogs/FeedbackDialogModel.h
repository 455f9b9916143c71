/*
 * Holds the state of the support form as properties that QML binds to, and declares the operations
 * that change it. Two requests drive that state: loading a ticket, which ends with isInitialized,
 * and sending, which moves from isCompose over isSendingData to isSended or back to isCompose with
 * hasSendError. The setters store a value and validate where it matters, while the functions
 * taking texts check what is being typed without storing it.
 */
#pragma once
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "app/dialogs/TicketItem.h"
#include "app/mvvm/BindableBase.h"
#include "core/Feedback/TicketModels.h"

namespace Quorvel::BrightmereApp::Dialogs {
// Declared only, because the dialog's header includes this one.
class FeedbackDialog;
}

namespace Quorvel::BrightmereApp::ViewModels {

// The support form: a new ticket (subject, name, e-mail, message) or a
// message added to a ticket reopened through a support link; its validation,
// the character counter and the sending.
class FeedbackDialogModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the feedback dialog.")
    Q_PROPERTY(int maxFeedbackSubjectChars READ MaxFeedbackSubjectChars NOTIFY maxFeedbackSubjectCharsChanged)
    Q_PROPERTY(int maxFeedbackContentChars READ MaxFeedbackContentChars NOTIFY maxFeedbackContentCharsChanged)
    Q_PROPERTY(QString feedbackSubject READ FeedbackSubject WRITE SetFeedbackSubject NOTIFY feedbackSubjectChanged)
    Q_PROPERTY(QString authorName READ AuthorName WRITE SetAuthorName NOTIFY authorNameChanged)
    Q_PROPERTY(QString authorEmail READ AuthorEmail WRITE SetAuthorEmail NOTIFY authorEmailChanged)
    Q_PROPERTY(QString feedbackContent READ FeedbackContent WRITE SetFeedbackContent NOTIFY feedbackContentChanged)
    Q_PROPERTY(QString charsCounter READ CharsCounter NOTIFY charsCounterChanged)
    Q_PROPERTY(bool isFormValid READ IsFormValid NOTIFY isFormValidChanged)
    Q_PROPERTY(bool isAuthorEmailValid READ IsAuthorEmailValid NOTIFY isAuthorEmailValidChanged)
    Q_PROPERTY(bool isCompose READ IsCompose NOTIFY isComposeChanged)
    Q_PROPERTY(bool isSendingData READ IsSendingData NOTIFY isSendingDataChanged)
    Q_PROPERTY(bool isSended READ IsSended NOTIFY isSendedChanged)
    Q_PROPERTY(QUrl ticketUri READ TicketUri NOTIFY ticketUriChanged)
    Q_PROPERTY(bool hasSendError READ HasSendError NOTIFY hasSendErrorChanged)
    Q_PROPERTY(bool isInitialized READ IsInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool isAddIntoExistingTicketMode READ IsAddIntoExistingTicketMode NOTIFY
                   isAddIntoExistingTicketModeChanged)
    Q_PROPERTY(bool hasTicketLoadError READ HasTicketLoadError NOTIFY hasTicketLoadErrorChanged)
public:
    // Loads the ticket at once when there is one; the owner's title and
    // buttons follow the sending.
    FeedbackDialogModel(Dialogs::FeedbackDialog* owner, std::optional<Dialogs::TicketItem> ticket,
                        QObject* parent = nullptr);

    // The limits are published for the view; validation looks for empty texts and does not compare
    // lengths.
    int MaxFeedbackSubjectChars() const { return maxSubject_; }
    int MaxFeedbackContentChars() const { return maxContent_; }
    QString FeedbackSubject() const { return subject_; }
    QString AuthorName() const { return authorName_; }
    QString AuthorEmail() const { return authorEmail_; }
    QString FeedbackContent() const { return content_; }
    // Holds the finished text, such as "0/5000" for an empty form.
    QString CharsCounter() const { return charsCounter_; }
    bool IsFormValid() const { return isFormValid_; }
    bool IsAuthorEmailValid() const { return isAuthorEmailValid_; }
    bool IsCompose() const { return isCompose_; }
    bool IsSendingData() const { return isSendingData_; }
    bool IsSended() const { return isSended_; }
    QUrl TicketUri() const { return ticketUri_; }
    bool HasSendError() const { return hasSendError_; }
    // False only while a ticket is being loaded.
    bool IsInitialized() const { return isInitialized_; }
    bool IsAddIntoExistingTicketMode() const { return isAddMode_; }
    // A ticket was asked for and could not be read: the form says so and
    // becomes an ordinary new-ticket form.
    bool HasTicketLoadError() const { return hasTicketLoadError_; }

    void SetFeedbackSubject(const QString& value);
    // The name is optional, so unlike its neighbours this setter does not validate.
    void SetAuthorName(const QString& value);
    void SetAuthorEmail(const QString& value);
    void SetFeedbackContent(const QString& value);

    // Not awaited: reads the ticket back; one that cannot be read leaves an
    // ordinary new-ticket form.
    void LoadExistingTicket(std::optional<Dialogs::TicketItem> ticket);
    // Takes the texts as arguments so that a box can be checked on each keystroke, before its
    // value has reached the property. The result goes into isAuthorEmailValid and isFormValid.
    void ValidateForm(const QString& subject, const QString& email, const QString& content);
    Q_INVOKABLE void validateForm(const QString& subject, const QString& email, const QString& content) {
        ValidateForm(subject, email, content);
    }
    // Checks the stored values, for use after a setter or a finished load.
    void ValidateForm() { ValidateForm(subject_, authorEmail_, content_); }
    Q_INVOKABLE void updateFeedbackCharsCounter(const QString& text) { UpdateFeedbackCharsCounter(text); }
    void UpdateFeedbackCharsCounter(const QString& text);
    // Not awaited: sends the form; nothing is sent before this.
    Q_INVOKABLE void sendFeedback() { SendFeedback(); }
    // Does nothing while a sending is running.
    void SendFeedback();
    void Dispose() { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }
    // True only after a ticket was read successfully, not merely asked for.
    bool HasExistingTicket() const { return existingTicket_.has_value(); }

Q_SIGNALS:
    // Nothing in this class changes the two limits.
    void maxFeedbackSubjectCharsChanged();
    void maxFeedbackContentCharsChanged();
    // From here on each signal is a property's name followed by Changed, and the same name is
    // passed to SetProperty as a string, so the three must be renamed together.
    void feedbackSubjectChanged();
    void authorNameChanged();
    void authorEmailChanged();
    void feedbackContentChanged();
    void charsCounterChanged();
    void isFormValidChanged();
    void isAuthorEmailValidChanged();
    void isComposeChanged();
    void isSendingDataChanged();
    void isSendedChanged();
    void ticketUriChanged();
    void hasSendErrorChanged();
    void isInitializedChanged();
    void isAddIntoExistingTicketModeChanged();
    void hasTicketLoadErrorChanged();

private:
    // The ticket is taken by value, because the coroutine may outlive the caller's object.
    QCoro::Task<> LoadExistingTicketAsync(Dialogs::TicketItem ticket);
    QCoro::Task<> SendFeedbackAsync();
    void SetIsFormValid(bool value) { SetProperty(isFormValid_, value, "isFormValid"); }
    void SetIsSendingData(bool value) { SetProperty(isSendingData_, value, "isSendingData"); }

    // A weak pointer, since a sending can outlast the dialog; it is tested before each use.
    QPointer<Dialogs::FeedbackDialog> owner_;
    // Filled means that a message is added to this ticket, empty that a new one is created.
    std::optional<Core::Tickets::GetTicketResponseModel> existingTicket_;
    bool disposed_ = false;

    int maxSubject_ = 150;
    // Also the right half of the character counter.
    int maxContent_ = 5000;
    QString subject_;
    QString authorName_;
    QString authorEmail_;
    QString content_ = QLatin1String("");
    QString charsCounter_;
    // A new form is empty and therefore starts invalid.
    bool isFormValid_ = false;
    bool isAuthorEmailValid_ = false;
    // The view's starting phase; it is left when a sending begins and comes back only if that
    // fails.
    bool isCompose_ = true;
    bool isSendingData_ = false;
    bool isSended_ = false;
    // Set from the answer after a successful sending.
    QUrl ticketUri_;
    bool hasSendError_ = false;
    // The constructor overrides this with false when it is given a ticket.
    bool isInitialized_ = true;
    bool isAddMode_ = false;
    // Separate from hasSendError_, as a failed load still leaves a form that can be filled in and
    // sent.
    bool hasTicketLoadError_ = false;
};

} // namespace Quorvel::BrightmereApp::ViewModels
