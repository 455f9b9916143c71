#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <coroutine>

namespace Quorvel::BrightmereApp::Helpers {

// `co_await ResumeOnGuiThread();` goes on on the GUI thread: at once when
// already there, otherwise from the GUI thread's event loop (the main view's
// dispatcher at normal priority). Without an application it goes on where it is.
struct ResumeOnGuiThread {
    static bool OnGuiThread() {
        auto* app = QCoreApplication::instance();
        return !app || QThread::currentThread() == app->thread();
    }
    bool await_ready() const noexcept { return OnGuiThread(); }
    void await_suspend(std::coroutine_handle<> handle) const {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace Quorvel::BrightmereApp::Helpers
