/*
 * Chooses one window and reads its height and scale. Get passes Read to ReadOnGuiThread, so Read
 * can touch Qt's window objects directly whichever thread asks.
 */
#include "platform/System/CurrentView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "platform/System/GuiThread.h"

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
    // Covers both a search that found no visible window and a window that has no screen.
    if (!window || !window->screen()) return std::nullopt;
    return ViewMetrics{static_cast<double>(window->height()), window->devicePixelRatio()};
}
} // namespace

std::optional<ViewMetrics> CurrentView::Get() { return ReadOnGuiThread(Read); }

} // namespace Quorvel::BrightmereApp::Platform::System
