/*
 * Asks a yes-or-no question by queueing a message dialog and suspending until its result arrives.
 * The texts are taken by value, so the coroutine keeps its own copies.
 */
#include "app/pages/PageMessages.h"

#include <memory>

#include "app/dialogs/ContentDialogEx.h"

namespace Quorvel::BrightmereApp::Pages {

QCoro::Task<bool> AskAsync(QString title, QString message, QString yes, QString no,
                           std::optional<Dialogs::MessageExtraContent> extra) {
    auto dialog = std::make_shared<Dialogs::MessageDialog>(title, message, yes, no, QString(),
                                                           Dialogs::ContentDialogButton::Secondary, std::move(extra));
    auto shown = Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(dialog);
    // Any result other than Primary counts as a "no".
    co_return co_await std::move(shown) == Dialogs::ContentDialogResult::Primary;
}

} // namespace Quorvel::BrightmereApp::Pages
