#include "platform/System/SystemSettingsManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>

namespace Quorvel::BrightmereApp::Settings_HandlerNt {

namespace {
// Physical pixels of the primary screen; on the GUI thread only.
std::optional<DisplayInfo> ReadPrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->size();
    if (size.isEmpty()) return std::nullopt;
    return DisplayInfo{QSizeF(std::round(size.width() * ratio), std::round(size.height() * ratio))};
}
} // namespace

std::optional<DisplayInfo> SystemSettingsManager::GetMainDisplayInfo() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QCoreApplication::closingDown()) return std::nullopt;
    if (QThread::currentThread() == app->thread()) return ReadPrimaryScreen();
    // Screens belong to the GUI thread: ask there. The GUI thread must not be
    // blocked waiting for this one (it never is: it awaits, it does not block).
    std::optional<DisplayInfo> result;
    QMetaObject::invokeMethod(app, [&result] { result = ReadPrimaryScreen(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
