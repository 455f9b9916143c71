/*
 * Carries one modal dialog from showing to its result. ShowAsync hands the dialog to the presenter
 * and then sleeps until closed is emitted, while button presses and hide() meet in TryClose, where
 * a Closing handler may still refuse.
 */
#include "app/dialogs/ContentDialog.h"

#include <QCoroSignal>

#include "app/dialogs/DialogPresenter.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Dialogs {

ContentDialog::ContentDialog(QUrl source, QObject* parent) : BindableBase(parent), source_(std::move(source)) {}

QCoro::Task<ContentDialogResult> ContentDialog::ShowAsync() {
    auto* presenter = DialogPresenter::Instance();
    if (!presenter->HasHost())
        throw Platform::InvalidOperationException(QStringLiteral("There is no window to show the dialog in."));
    if (presenter->current())
        throw Platform::InvalidOperationException(QStringLiteral("Only one dialog can be open at a time."));
    // Set before the presenter announces the dialog, because press() and hide() do nothing while
    // it is false.
    open_ = true;
    presenter->Show(this);
    const int result = co_await qCoro(this, &ContentDialog::closed);
    co_return static_cast<ContentDialogResult>(result);
}

void ContentDialog::press(int button) {
    if (!open_) return;
    switch (static_cast<ContentDialogButton>(button)) {
    case ContentDialogButton::Primary: {
        if (primaryButtonText_.isEmpty() || !primaryEnabled_) return;
        ContentDialogButtonClickEventArgs args;
        PrimaryButtonClick.Raise(args);
        if (!args.Cancel) TryClose(ContentDialogResult::Primary);
        return;
    }
    case ContentDialogButton::Secondary: {
        if (secondaryButtonText_.isEmpty() || !secondaryEnabled_) return;
        ContentDialogButtonClickEventArgs args;
        SecondaryButtonClick.Raise(args);
        if (!args.Cancel) TryClose(ContentDialogResult::Secondary);
        return;
    }
    case ContentDialogButton::Close:
        // Unlike the two cases above, no button text is required, so Esc also ends a dialog
        // without a close button.
        TryClose(ContentDialogResult::None);
        return;
    case ContentDialogButton::None:
        return;
    }
}

void ContentDialog::hide() {
    if (open_) TryClose(ContentDialogResult::None);
}

void ContentDialog::TryClose(ContentDialogResult result) {
    ContentDialogClosingEventArgs args{result, false};
    Closing.Raise(args);
    if (args.Cancel) return;
    // The dialog is marked closed and the presenter freed before the signal, so whoever it wakes
    // can show the next dialog without ShowAsync failing.
    open_ = false;
    DialogPresenter::Instance()->Clear(this);
    Q_EMIT closed(static_cast<int>(result));
}

} // namespace Quorvel::BrightmereApp::Dialogs
