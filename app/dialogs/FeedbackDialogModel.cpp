/*
 * Validates the support form, loads an earlier ticket into it and sends it. Both requests run as
 * coroutines that nobody awaits: each goes back to the GUI thread and checks that the model still
 * exists before touching a property. Whether a ticket was loaded decides the e-mail rule and which
 * request is sent. A sending ends either in the sent state or back in the editable form with an
 * error.
 */
#include "app/dialogs/FeedbackDialogModel.h"

#include "app/dialogs/FeedbackDialog.h"
#include "app/helpers/GuiThreadHop.h"
#include "core/Feedback/Feedback.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::ViewModels {

// With a ticket the form starts uninitialized and becomes usable once the loading has ended,
// whether it worked or not.
FeedbackDialogModel::FeedbackDialogModel(Dialogs::FeedbackDialog* owner, std::optional<Dialogs::TicketItem> ticket,
                                         QObject* parent)
    : BindableBase(parent), owner_(owner), isInitialized_(!ticket.has_value()) {
    charsCounter_ = QStringLiteral("0/%1").arg(maxContent_);
    LoadExistingTicket(std::move(ticket));
}

void FeedbackDialogModel::SetFeedbackSubject(const QString& value) {
    // Validation runs only when the value really changed.
    if (SetProperty(subject_, value, "feedbackSubject")) ValidateForm();
}

void FeedbackDialogModel::SetAuthorName(const QString& value) { SetProperty(authorName_, value, "authorName"); }

void FeedbackDialogModel::SetAuthorEmail(const QString& value) {
    if (SetProperty(authorEmail_, value, "authorEmail")) ValidateForm();
}

void FeedbackDialogModel::SetFeedbackContent(const QString& value) {
    if (!SetProperty(content_, value, "feedbackContent")) return;
    UpdateFeedbackCharsCounter(value);
    ValidateForm();
}

void FeedbackDialogModel::LoadExistingTicket(std::optional<Dialogs::TicketItem> ticket) {
    if (!ticket) return;
    SetIsFormValid(false);
    // The dialog may be destroyed while the request is running, so the completion handler must not
    // rely on this.
    QPointer<FeedbackDialogModel> self(this);
    Core::Threading::FireAndForget(LoadExistingTicketAsync(*ticket), Core::Enums::ExceptionCode::DBG001,
                                   QStringLiteral("FeedbackDialog"), [self] {
                                       // Whatever happened, the form is usable afterwards.
                                       if (self) self->SetProperty(self->isInitialized_, true, "isInitialized");
                                   });
}

QCoro::Task<> FeedbackDialogModel::LoadExistingTicketAsync(Dialogs::TicketItem ticket) {
    QPointer<FeedbackDialogModel> self(this);
    auto answer = co_await Core::Feedback::GetTicketAsync(ticket.Id(), ticket.Key());
    // The request may resume on another thread, while these properties are bound to QML.
    co_await Helpers::ResumeOnGuiThread();
    if (!self) co_return;
    // An answer without the ticket's identifier names nothing a message could be added to.
    if (answer && !answer->Id) answer.reset();
    existingTicket_ = std::move(answer);
    SetProperty(hasTicketLoadError_, !existingTicket_.has_value(), "hasTicketLoadError");
    if (existingTicket_) {
        // Written to the fields directly instead of through the setters, so the form is validated
        // once at the end and not half filled.
        SetProperty(subject_, existingTicket_->Title, "feedbackSubject");
        SetProperty(authorName_, existingTicket_->Author, "authorName");
        SetProperty(isAddMode_, true, "isAddIntoExistingTicketMode");
    } else {
        // An earlier ticket's form does not stay behind a failed one.
        SetProperty(isAddMode_, false, "isAddIntoExistingTicketMode");
    }
    ValidateForm();
    SetProperty(isInitialized_, true, "isInitialized");
}

void FeedbackDialogModel::ValidateForm(const QString& subject, const QString& email, const QString& content) {
    bool emailValid = false;
    // A message to a known ticket is sent without an address, so none is demanded.
    if (existingTicket_) {
        emailValid = true;
    } else if (!email.trimmed().isEmpty()) {
        const qsizetype at = email.indexOf(u'@');
        // One @ with something on both sides is enough: "a@b" has it at 1 of 3 characters and
        // passes, "@b" (at 0) and "a@" (at the last place) fail, and so does "a@b@c".
        emailValid = email.count(u'@') == 1 && at > 0 && at < email.size() - 1;
    }
    SetProperty(isAuthorEmailValid_, emailValid, "isAuthorEmailValid");
    SetIsFormValid(emailValid && !subject.isEmpty() && !content.isEmpty());
}

void FeedbackDialogModel::UpdateFeedbackCharsCounter(const QString& text) {
    // A line break of two characters counts as one, so "ab\r\ncd" shows 5 and not 6. The
    // replacement works on a copy and leaves the text as it is.
    const qsizetype count = text.isEmpty() ? 0 : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).size();
    SetProperty(charsCounter_, QStringLiteral("%1/%2").arg(count).arg(maxContent_), "charsCounter");
}

void FeedbackDialogModel::SendFeedback() {
    // A second press during a sending must not send the form twice.
    if (isSendingData_) return;
    Core::Telemetry::TrackAction(QStringLiteral("FeedbackDialog"), QStringLiteral("SendFeedback"));
    // Also disables the Send button, which the dialog ties to this property.
    SetIsFormValid(false);
    SetProperty(isCompose_, false, "isCompose");
    SetProperty(isSended_, false, "isSended");
    SetProperty(hasSendError_, false, "hasSendError");
    SetIsSendingData(true);
    QPointer<FeedbackDialogModel> self(this);
    Core::Threading::FireAndForget(SendFeedbackAsync(), Core::Enums::ExceptionCode::DBG001,
                                   QStringLiteral("FeedbackDialog"), [self] {
                                       // A failure on the way ends like no answer: the form comes back.
                                       if (self && self->isSendingData_) {
                                           self->SetProperty(self->hasSendError_, true, "hasSendError");
                                           self->SetIsSendingData(false);
                                           self->SetIsFormValid(true);
                                           self->SetProperty(self->isCompose_, true, "isCompose");
                                       }
                                   });
}

QCoro::Task<> FeedbackDialogModel::SendFeedbackAsync() {
    QPointer<FeedbackDialogModel> self(this);
    QPointer<Dialogs::FeedbackDialog> owner = owner_;
    // Kept here for the way back after a failure, because empty texts hide title and buttons
    // during the sending.
    QString title, primary, secondary;
    if (owner) {
        title = owner->title();
        primary = owner->primaryButtonText();
        secondary = owner->secondaryButtonText();
        owner->SetTitle(QString());
        owner->SetPrimaryButtonText(QString());
        owner->SetSecondaryButtonText(QString());
    }
    std::optional<Core::Tickets::CreateTicketResponseModel> answer;
    try {
        if (existingTicket_)
            answer = co_await Core::Feedback::AddMessageIntoTicketAsync(existingTicket_, content_);
        else
            answer = co_await Core::Feedback::CreateTicketAsync(subject_, content_, authorName_, authorEmail_);
    } catch (...) {
        // The service reports its own failures; here it only means no answer.
        answer.reset();
    }
    co_await Helpers::ResumeOnGuiThread();
    if (!self) co_return;
    if (answer) {
        // Set before the sending state ends, so the view does not pass through a moment with
        // neither state.
        SetProperty(isSended_, true, "isSended");
        SetIsSendingData(false);
        // An answer without a link gives an empty address.
        SetProperty(ticketUri_, answer->Link.value_or(QUrl()), "ticketUri");
        // Title and primary button stay empty, so the secondary button, now labelled as Close, is
        // the only one of the two left.
        if (owner)
            owner->SetSecondaryButtonText(Core::Resources::LocalizedStrings::Get(QStringLiteral("DialogCloseButtonLabel")));
        co_return;
    }
    SetProperty(hasSendError_, true, "hasSendError");
    if (owner) {
        owner->SetTitle(title);
        owner->SetPrimaryButtonText(primary);
        owner->SetSecondaryButtonText(secondary);
    }
    SetIsSendingData(false);
    // The texts were not touched, so the same form can be sent again at once.
    SetIsFormValid(true);
    SetProperty(isCompose_, true, "isCompose");
}

} // namespace Quorvel::BrightmereApp::ViewModels
