#include "platform/System/SystemSettingsManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/System/GuiThread.h"

namespace Quorvel::BrightmereApp::Settings_HandlerNt {

namespace {
// Physical pixels of the primary screen (Wayland names none: the first
// one); on the GUI thread only.
std::optional<DisplayInfo> ReadPrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().first();
    if (!screen) return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->size();
    if (size.isEmpty()) return std::nullopt;
    return DisplayInfo{QSizeF(std::round(size.width() * ratio), std::round(size.height() * ratio))};
}
} // namespace

std::optional<DisplayInfo> SystemSettingsManager::GetMainDisplayInfo() {
    return Platform::System::ReadOnGuiThread(ReadPrimaryScreen);
}

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
