#include "platform/System/CurrentView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace Quorvel::BrightmereApp::Platform::System {

namespace {
std::optional<ViewMetrics> Read() {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible()) {
                window = w;
                break;
            }
    if (!window || !window->screen()) return std::nullopt;
    return ViewMetrics{static_cast<double>(window->height()), window->devicePixelRatio()};
}
} // namespace

std::optional<ViewMetrics> CurrentView::Get() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QCoreApplication::closingDown()) return std::nullopt;
    if (QThread::currentThread() == app->thread()) return Read();
    std::optional<ViewMetrics> result;
    QMetaObject::invokeMethod(app, [&result] { result = Read(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace Quorvel::BrightmereApp::Platform::System
