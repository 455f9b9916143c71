#pragma once
#include <QUrl>
#include <functional>

#include "app/dialogs/ContentDialog.h"
#include "app/dialogs/TroubleshootingDialogModel.h"

namespace Quorvel::BrightmereApp::Dialogs {

// The health checks in a dialog: one row per rule with its state, what it
// means and the links to a fix; Check runs them again.
class TroubleshootingDialog : public ContentDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shown through TroubleshootingDialog::Open.")
    Q_PROPERTY(Quorvel::BrightmereApp::ViewModels::TroubleshootingDialogModel* viewModel READ viewModel NOTIFY
                   viewModelChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    // Fails with NotSupportedException when the stored theme cannot be shown.
    explicit TroubleshootingDialog(QObject* parent = nullptr);

    ViewModels::TroubleshootingDialogModel* ViewModel() const { return viewModel_; }
    ViewModels::TroubleshootingDialogModel* viewModel() const { return viewModel_; }
    QString title() const;

    // Shows a new dialog through the dialog queue, or runs the checks again
    // when this dialog is the one shown. GUI thread only; not awaited.
    static void Open();

    // A link of a row was pressed: `link` is its address (empty: none).
    Q_INVOKABLE void hyperlinkClicked(const QUrl& link, const QString& tag);

    // Opens the program's page of that menu key (the network page for "m_network"):
    // in the window's frame, or through the navigation service where the
    // application object set its own.
    static std::function<void(const QString& key)> OpenMenuPage;
    static void OpenMenuPageInFrame(const QString& key);

Q_SIGNALS:
    void viewModelChanged();

private:
    void ContentDialog_PrimaryButtonClick(ContentDialogButtonClickEventArgs& args);
    void ContentDialog_Closing(ContentDialogClosingEventArgs& args);

    ViewModels::TroubleshootingDialogModel* viewModel_;
    Platform::Event<ContentDialogButtonClickEventArgs&>::Subscription primary_;
    Platform::Event<ContentDialogClosingEventArgs&>::Subscription closing_;
};

} // namespace Quorvel::BrightmereApp::Dialogs
