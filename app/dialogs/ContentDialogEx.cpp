/*
 * Lines up dialogs behind one lock, so that a second request waits instead of running into
 * ShowAsync's refusal. The coroutine keeps the dialog alive through its shared pointer.
 */
#include "app/dialogs/ContentDialogEx.h"

#include <QCoreApplication>
#include <QThread>

#include "app/helpers/AsyncLock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Dialogs {

namespace {
Helpers::AsyncLock& Gate() {
    static Helpers::AsyncLock gate; // made on the GUI thread: waiters resume there
    return gate;
}
ContentDialog* g_current = nullptr;
} // namespace

QCoro::Task<ContentDialogResult> ContentDialogEx::EnqueueAndShowIfAsync(std::shared_ptr<ContentDialog> dialog,
                                                                        std::function<bool()> condition) {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        throw Platform::NotSupportedException(QStringLiteral("Can only show dialog from the UI thread."));
    if (!dialog) throw Platform::ArgumentNullException(QStringLiteral("dialog"));
    // Held until this coroutine ends, by return or by exception; only then does the next waiter
    // get its turn.
    auto hold = co_await Gate().LockAsync();
    // The caller cannot tell this None from a dialog that was closed without a choice.
    if (condition && !condition()) co_return ContentDialogResult::None;
    g_current = dialog.get();
    try {
        const ContentDialogResult result = co_await dialog->ShowAsync();
        g_current = nullptr;
        co_return result;
    } catch (...) {
        // Cleared on failure too, so CurrentDialog() does not keep pointing to a finished dialog.
        g_current = nullptr;
        throw;
    }
}

ContentDialog* ContentDialogEx::CurrentDialog() { return g_current; }

} // namespace Quorvel::BrightmereApp::Dialogs
