/*
 * Keeps a message dialog's title and text, with a flag derived from the title.
 */
#include "app/dialogs/MessageDialogModel.h"

namespace Quorvel::BrightmereApp::Dialogs {

MessageDialogModel::MessageDialogModel(const QString& title, const QString& message, QObject* parent)
    : BindableBase(parent), title_(title), hasTitle_(!title.isEmpty()), message_(message) {}

void MessageDialogModel::SetTitle(const QString& title) {
    title_ = title;
    // Updated before either announcement, so a handler of the title's change already reads the
    // matching flag.
    hasTitle_ = !title.trimmed().isEmpty();
    OnPropertyChanged("title");
    OnPropertyChanged("hasTitle");
}

} // namespace Quorvel::BrightmereApp::Dialogs
