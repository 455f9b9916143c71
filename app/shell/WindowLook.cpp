#include "app/shell/WindowLook.h"

#include "app/controls/AccessiblePress.h"
#include "app/controls/AccessibleState.h"

#include <QIcon>
#include <QQuickStyle>
#include <QStandardPaths>

namespace Quorvel::BrightmereApp::Themes {

void PrepareWindowLook() {
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    const QString adwaita = QStringLiteral("Adwaita");
    // Without a platform theme Qt looks only in its resources: add the
    // desktop's icon folders ($XDG_DATA_HOME/icons, $XDG_DATA_DIRS/icons).
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    // Qt's own default when no platform theme answers; it holds no symbolic icons.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) QIcon::setThemeName(adwaita);
    QIcon::setFallbackThemeName(adwaita);
    Controls::InstallAccessiblePress();
    Controls::InstallAccessibleState();
}

} // namespace Quorvel::BrightmereApp::Themes
