/*
 * Holds the dialog the window draws and signals only when it really changes.
 */
#include "app/dialogs/DialogPresenter.h"


namespace Quorvel::BrightmereApp::Dialogs {

DialogPresenter* DialogPresenter::Instance() {
    static DialogPresenter* instance = new DialogPresenter(); // lives as long as the process
    return instance;
}

void DialogPresenter::Show(ContentDialog* dialog) {
    if (current_ == dialog) return;
    current_ = dialog;
    Q_EMIT currentChanged();
}

void DialogPresenter::Clear(ContentDialog* dialog) {
    // A late call from a dialog that is no longer current must not remove its successor.
    if (current_ != dialog) return;
    current_ = nullptr;
    Q_EMIT currentChanged();
}

} // namespace Quorvel::BrightmereApp::Dialogs
