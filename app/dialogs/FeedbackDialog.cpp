/*
 * Connects the support form's model to the buttons of the dialog. Text changes go to the model for
 * validation, and its signals come back as enabled or disabled buttons. Send never closes the
 * dialog by itself: the model does the sending and rewrites title and buttons, and closing is
 * refused until it has finished.
 */
#include "app/dialogs/FeedbackDialog.h"

#include "app/theme/AppTheme.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Updates/MakerServer.h"

namespace Quorvel::BrightmereApp::Dialogs {

namespace {
QString Text(const QString& key) { return Core::Resources::LocalizedStrings::Get(key); }
} // namespace

FeedbackDialog::FeedbackDialog(std::optional<Dialogs::TicketItem> ticket, QObject* parent)
    : ContentDialog(QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/dialogs/FeedbackDialogContent.qml")), parent),
      title_(Text(QStringLiteral("FeedbackDialog_Title"))), viewModel_(nullptr) {
    SetPrimaryButtonText(Text(QStringLiteral("FeedbackDialog_SendButton")));
    SetSecondaryButtonText(Text(QStringLiteral("FeedbackDialog_CancelButton")));
    SetAccessibleName(title_);
    // The button texts are set before this, because the model later saves them from the dialog and
    // restores them after a failed sending.
    viewModel_ = new ViewModels::FeedbackDialogModel(this, std::move(ticket), this);
    connect(viewModel_, &ViewModels::FeedbackDialogModel::isFormValidChanged, this, &FeedbackDialog::UpdatePrimaryButton);
    connect(viewModel_, &ViewModels::FeedbackDialogModel::isSendingDataChanged, this,
            [this] { SetIsSecondaryButtonEnabled(!viewModel_->IsSendingData()); });
    // Called once by hand, since the connections above miss whatever the model's constructor
    // already set.
    UpdatePrimaryButton();
    SetRequestedTheme(Themes::ToElementTheme(Themes::StoredApplicationTheme()));
    Core::Telemetry::TrackPageView(QStringLiteral("FeedbackDialog"));
    primary_ = PrimaryButtonClick.Subscribe([this](ContentDialogButtonClickEventArgs& a) { ContentDialog_PrimaryButtonClick(a); });
    closing_ = Closing.Subscribe([this](ContentDialogClosingEventArgs& a) { ContentDialog_Closing(a); });
}

bool FeedbackDialog::IsSendingAvailable() { return Core::Updates::MakerServer::IsConfigured(); }

void FeedbackDialog::UpdatePrimaryButton() {
    // Without a configured server the button stays disabled, however well the form is filled in.
    SetIsPrimaryButtonEnabled(viewModel_ && viewModel_->IsFormValid() && IsSendingAvailable());
}

void FeedbackDialog::feedbackSubjectTextChanged(const QString& text) {
    // Only the changed box passes its live text; the other two values come from the model, and
    // nothing is stored here.
    if (viewModel_) viewModel_->ValidateForm(text, viewModel_->AuthorEmail(), viewModel_->FeedbackContent());
}

void FeedbackDialog::feedbackContentTextChanged(const QString& text) {
    if (!viewModel_) return;
    viewModel_->UpdateFeedbackCharsCounter(text);
    viewModel_->ValidateForm(viewModel_->FeedbackSubject(), viewModel_->AuthorEmail(), text);
}

void FeedbackDialog::authorEmailTextChanged(const QString& text) {
    if (viewModel_) viewModel_->ValidateForm(viewModel_->FeedbackSubject(), text, viewModel_->FeedbackContent());
}

void FeedbackDialog::hyperlinkClicked() {
    Core::Telemetry::TrackAction(QStringLiteral("Feedback"), QStringLiteral("OpenTicketLink"));
}

void FeedbackDialog::ContentDialog_PrimaryButtonClick(ContentDialogButtonClickEventArgs& args) {
    // Without this the base class would close the dialog with Primary right after the handler.
    args.Cancel = true;
    if (viewModel_ && IsSendingAvailable()) viewModel_->SendFeedback();
}

void FeedbackDialog::ContentDialog_Closing(ContentDialogClosingEventArgs& args) {
    // The disabled secondary button is not enough, as Esc and hide() also lead here.
    if (viewModel_ && viewModel_->IsSendingData()) {
        args.Cancel = true;
        return;
    }
    if (viewModel_) viewModel_->Dispose();
}

} // namespace Quorvel::BrightmereApp::Dialogs
