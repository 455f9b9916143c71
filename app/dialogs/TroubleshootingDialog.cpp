/*
 * Ties the health-check model to a dialog's buttons, links and lifetime. Open reruns the checks in
 * the dialog on show or queues a new one. The Check button calls the model's RunTroubleshooting,
 * and the model's progress signal disables that button while a run goes on. Closing the dialog
 * disposes the model, and a pressed link may open an address, a page of the program or both.
 */
#include "app/dialogs/TroubleshootingDialog.h"

#include <QDesktopServices>

#include "app/dialogs/ContentDialogEx.h"
#include "app/base/WindowContent.h"
#include "app/theme/AppTheme.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "platform/System/SettingsPanels.h"

namespace Quorvel::BrightmereApp::Dialogs {

namespace {
QString Text(const QString& key) { return Core::Resources::LocalizedStrings::Get(key); }
} // namespace

// Without a current window frame the request is dropped.
void TroubleshootingDialog::OpenMenuPageInFrame(const QString& key) {
    if (auto* frame = WindowContent::Current()) frame->TrySelectPage(key);
}

// The default target; being a replaceable function, it lets another way of navigating be put in
// without changing the dialog.
std::function<void(const QString&)> TroubleshootingDialog::OpenMenuPage = OpenMenuPageInFrame;

TroubleshootingDialog::TroubleshootingDialog(QObject* parent)
    : ContentDialog(QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/dialogs/TroubleshootingDialogContent.qml")), parent),
      viewModel_(new ViewModels::TroubleshootingDialogModel(this)) {
    SetPrimaryButtonText(Text(QStringLiteral("TroubleshootingDialog_CheckButton")));
    SetSecondaryButtonText(Text(QStringLiteral("DialogCloseButtonLabel")));
    SetDefaultButton(ContentDialogButton::Secondary);
    SetAccessibleName(title());
    // The model starts a run in its own constructor, before the connection below exists, so the
    // first state has to be read directly.
    SetIsPrimaryButtonEnabled(!viewModel_->TroubleshootIsInProgress());
    connect(viewModel_, &ViewModels::TroubleshootingDialogModel::troubleshootIsInProgressChanged, this,
            [this] { SetIsPrimaryButtonEnabled(viewModel_ && !viewModel_->TroubleshootIsInProgress()); });
    SetRequestedTheme(Themes::ToElementTheme(Themes::StoredApplicationTheme()));
    Core::Telemetry::TrackPageView(QStringLiteral("TroubleshootingDialog"));
    primary_ = PrimaryButtonClick.Subscribe([this](ContentDialogButtonClickEventArgs& a) { ContentDialog_PrimaryButtonClick(a); });
    closing_ = Closing.Subscribe([this](ContentDialogClosingEventArgs& a) { ContentDialog_Closing(a); });
}

QString TroubleshootingDialog::title() const { return Text(QStringLiteral("TroubleshootingDialog_Title")); }

void TroubleshootingDialog::Open() {
    // Asked for again while it shows: a new run, as its Check button starts one.
    if (auto* shown = qobject_cast<TroubleshootingDialog*>(ContentDialogEx::CurrentDialog())) {
        if (shown->viewModel_) shown->viewModel_->RunTroubleshooting(true);
        return;
    }
    auto dialog = std::make_shared<TroubleshootingDialog>();
    // The coroutine takes the dialog as a parameter, not as a capture: the parameter is copied
    // into the coroutine's own frame and keeps the dialog alive until showing it has ended, while
    // captures would go with the temporary lambda.
    Core::Threading::FireAndForget(
        [](std::shared_ptr<TroubleshootingDialog> d) -> QCoro::Task<> {
            co_await ContentDialogEx::EnqueueAndShowIfAsync(d);
        }(dialog),
        Core::Enums::ExceptionCode::HEG001, QStringLiteral("TroubleshootingDialog"));
}

void TroubleshootingDialog::ContentDialog_PrimaryButtonClick(ContentDialogButtonClickEventArgs& args) {
    // Check is not an answer that ends the dialog: the click is cancelled so that the new results
    // can appear in the same rows.
    args.Cancel = true;
    Core::Telemetry::TrackAction(QStringLiteral("Troubleshooting"), QStringLiteral("Check"));
    if (viewModel_) viewModel_->RunTroubleshooting(true);
}

void TroubleshootingDialog::ContentDialog_Closing(ContentDialogClosingEventArgs&) {
    // From here on the model ignores announcements, including those already queued for the GUI
    // thread.
    if (viewModel_) viewModel_->Dispose();
}

void TroubleshootingDialog::hyperlinkClicked(const QUrl& link, const QString& tag) {
    // Telemetry gets a fixed word for a missing address, so such a press is recorded as
    // "ClickFixLink.null".
    const QString text = link.isEmpty() ? QStringLiteral("null") : link.toString();
    Core::Telemetry::TrackAction(QStringLiteral("Troubleshooting"), QStringLiteral("ClickFixLink.") + text);
    // The system's settings addresses open the desktop's own panels.
    if (link.scheme() == QLatin1String("ms-settings")) Platform::System::SettingsPanels::Launch(link.toString());
    else if (!link.isEmpty()) QDesktopServices::openUrl(link);
    // Tested apart from the address, so a link with both opens its address and then the page. The
    // dialog is hidden first, as the page is in the window behind it.
    if (tag.compare(QLatin1String("m_network"), Qt::CaseInsensitive) == 0) {
        hide();
        if (OpenMenuPage) OpenMenuPage(QStringLiteral("m_network"));
    }
}

} // namespace Quorvel::BrightmereApp::Dialogs
