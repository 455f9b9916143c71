#pragma once
#include <optional>

#include "app/dialogs/ContentDialog.h"
#include "app/dialogs/FeedbackDialogModel.h"

namespace Quorvel::BrightmereApp::Dialogs {

// The support form in a dialog. Send keeps the dialog open while the form
// goes out, and the dialog refuses to close until the sending ended.
class FeedbackDialog : public ContentDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shown through the dialog queue.")
    Q_PROPERTY(Quorvel::BrightmereApp::ViewModels::FeedbackDialogModel* viewModel READ viewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isSendingAvailable READ IsSendingAvailable CONSTANT)
public:
    // Fails with NotSupportedException when the stored theme cannot be shown.
    explicit FeedbackDialog(std::optional<Dialogs::TicketItem> ticket = std::nullopt, QObject* parent = nullptr);

    ViewModels::FeedbackDialogModel* ViewModel() const { return viewModel_; }
    ViewModels::FeedbackDialogModel* viewModel() const { return viewModel_; }
    QString title() const { return title_; }
    void SetTitle(const QString& title) { SetProperty(title_, title, "title"); }
    // Whether this build names the maker's server; without one nothing can be sent.
    static bool IsSendingAvailable();

    // The live text of the boxes, on every keystroke.
    Q_INVOKABLE void feedbackSubjectTextChanged(const QString& text);
    Q_INVOKABLE void feedbackContentTextChanged(const QString& text);
    Q_INVOKABLE void authorEmailTextChanged(const QString& text);
    Q_INVOKABLE void hyperlinkClicked();

Q_SIGNALS:
    void viewModelChanged();
    void titleChanged();

private:
    void UpdatePrimaryButton();
    void ContentDialog_PrimaryButtonClick(ContentDialogButtonClickEventArgs& args);
    void ContentDialog_Closing(ContentDialogClosingEventArgs& args);

    QString title_;
    ViewModels::FeedbackDialogModel* viewModel_;
    Platform::Event<ContentDialogButtonClickEventArgs&>::Subscription primary_;
    Platform::Event<ContentDialogClosingEventArgs&>::Subscription closing_;
};

} // namespace Quorvel::BrightmereApp::Dialogs
