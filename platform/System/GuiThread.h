#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <optional>
#include <type_traits>

namespace Quorvel::BrightmereApp::Platform::System {

// Runs `read` (giving a std::optional) on the GUI thread, where screens and
// windows belong, and gives its answer; nullopt without a QGuiApplication or
// while it closes down. The GUI thread must not be blocked waiting for the
// caller (it never is: it awaits, it does not block).
template <typename Read>
std::invoke_result_t<Read&> ReadOnGuiThread(Read read) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QCoreApplication::closingDown()) return std::nullopt;
    if (QThread::currentThread() == app->thread()) return read();
    std::invoke_result_t<Read&> result;
    QMetaObject::invokeMethod(
        app, [&result, &read] { result = read(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace Quorvel::BrightmereApp::Platform::System
