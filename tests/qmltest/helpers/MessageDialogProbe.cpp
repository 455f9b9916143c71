/*
 * Offers three ways to show a message dialog that share one path: clear the finished flag, start
 * ShowMessageAsync, attach to the current dialog, then let a coroutine await the outcome and hand
 * it to Finish(). The properties read by the test change there and in the closing handler.
 */
#include "MessageDialogProbe.h"

#include <QPointer>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/UIHelper.h"
#include "platform/Exception.h"

namespace {
using namespace Quorvel::BrightmereApp;

// The coroutine can outlive the probe, so it holds a QPointer and drops the outcome if the probe
// is gone. The task is taken by value so that the frame owns it while it waits.
QCoro::Task<> Await(QPointer<MessageDialogProbe> probe, QCoro::Task<Dialogs::ContentDialogResult> shown) {
    try {
        const auto result = co_await std::move(shown);
        if (probe) probe->Finish(static_cast<int>(result), {});
    } catch (const Platform::Exception& e) {
        // A failure is reported as result -1 with the exception's message; a normal end leaves the
        // message empty.
        if (probe) probe->Finish(-1, e.Message());
    }
}
} // namespace

void MessageDialogProbe::show(const QString& title, const QString& message, const QString& primary,
                              const QString& secondary, const QString& close, int defaultButton) {
    // Only the flag is cleared: result_ and failure_ keep the previous dialog's values until
    // Finish() runs.
    finished_ = false;
    std::optional<Dialogs::ContentDialogButton> button;
    if (defaultButton >= 0) button = static_cast<Dialogs::ContentDialogButton>(defaultButton);
    auto shown = Helpers::UIHelper::ShowMessageAsync(title, message, primary, secondary, close, button, std::nullopt);
    // QCoro tasks start running when they are called, so the new dialog can already be the current
    // one here, before its result is awaited.
    WatchCurrentDialog();
    [[maybe_unused]] auto run = Await(this, std::move(shown));
}

void MessageDialogProbe::showMessage(const QString& title, const QString& message) {
    finished_ = false;
    auto shown = Helpers::UIHelper::ShowMessageAsync(title, message);
    WatchCurrentDialog();
    [[maybe_unused]] auto run = Await(this, std::move(shown));
}

void MessageDialogProbe::showWithHyperlink(const QString& title, const QString& message, const QString& linkText,
                                           const QUrl& link) {
    finished_ = false;
    auto shown = Helpers::UIHelper::ShowMessageAsync(title, message,
                                                     Dialogs::MessageExtraContent::Hyperlink(linkText, link));
    WatchCurrentDialog();
    [[maybe_unused]] auto run = Await(this, std::move(shown));
}

void MessageDialogProbe::WatchCurrentDialog() {
    auto* dialog = Dialogs::ContentDialogEx::CurrentDialog();
    if (!dialog) return;
    closing_ = dialog->Closing.Subscribe([this](Dialogs::ContentDialogClosingEventArgs& args) {
        // Read at each attempt to close, so a test can switch it while the dialog is open: two
        // attempts with it on add 2 to the count, and a third with it off goes through.
        if (!refuseClosing_) return;
        args.Cancel = true;
        ++closingsRefused_;
        Q_EMIT closingsRefusedChanged();
    });
}

void MessageDialogProbe::Finish(int result, QString failure) {
    // All three values are set before the signal, because their properties share it and bindings
    // read them at once.
    finished_ = true;
    result_ = result;
    failure_ = std::move(failure);
    Q_EMIT finishedChanged();
}
