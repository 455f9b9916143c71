/*
 * Keeps one process-wide message callback behind a mutex and awaits it on request.
 */
#include "core/Helpers/UIHelper.h"

#include <mutex>

namespace Quorvel::BrightmereApp::Core::Helpers {

namespace {
std::mutex g_mutex;
ShowMessageAsyncDelegate g_action;
} // namespace

ShowMessageAsyncDelegate UIHelper::ShowMessageAction() {
    std::lock_guard lock(g_mutex);
    return g_action;
}

void UIHelper::SetShowMessageAction(ShowMessageAsyncDelegate action) {
    std::lock_guard lock(g_mutex);
    g_action = std::move(action);
}

QCoro::Task<> UIHelper::ShowMessageAsync(const QString& title, const QString& message) {
    // Works on a copy, so the mutex is free again before the callback runs and the callback may
    // itself call SetShowMessageAction.
    auto action = ShowMessageAction();
    if (action) co_await action(title, message);
}

} // namespace Quorvel::BrightmereApp::Core::Helpers
