#include "app/theme/WindowLook.h"

#include <QIcon>
#include <QQuickStyle>

namespace Quorvel::BrightmereApp::Themes {

void PrepareWindowLook() {
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    const QString adwaita = QStringLiteral("Adwaita");
    // Qt's own default when no platform theme answers; it holds no symbolic icons.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) QIcon::setThemeName(adwaita);
    QIcon::setFallbackThemeName(adwaita);
}

} // namespace Quorvel::BrightmereApp::Themes
