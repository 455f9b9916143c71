/*
 * Holds one process-wide message handler behind a mutex and sends messages with a link to it, or,
 * while none is set, shows a plain message with the link written into the text.
 */
#include "app/controls/ControlMessages.h"

#include <mutex>

#include "core/Helpers/UIHelper.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
std::mutex mutex;
ShowMessageWithLinkDelegate action;
} // namespace

void ControlMessages::SetShowMessageWithLinkAction(ShowMessageWithLinkDelegate value) {
    std::lock_guard lock(mutex);
    action = std::move(value);
}

bool ControlMessages::HasShowMessageWithLinkAction() {
    std::lock_guard lock(mutex);
    return bool(action);
}

QCoro::Task<> ControlMessages::ShowMessageWithLinkAsync(const QString& title, const QString& message,
                                                        const MessageLink& link) {
    ShowMessageWithLinkDelegate show;
    {
        // The handler is copied so the lock is free before it runs; held across the co_await, it
        // would block SetShowMessageWithLinkAction for as long as the handler takes.
        std::lock_guard lock(mutex);
        show = action;
    }
    if (show) {
        auto showing = show(title, message, link);
        co_await std::move(showing);
        co_return;
    }
    const QString text = message + QStringLiteral("\n\n") + link.Text + QStringLiteral(": ") + link.Uri;
    auto showing = Core::Helpers::UIHelper::ShowMessageAsync(title, text);
    co_await std::move(showing);
}

} // namespace Quorvel::BrightmereApp::Controls
