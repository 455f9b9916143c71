#include "platform/Locale.h"

#include <QLocale>

namespace Quorvel::BrightmereApp::Platform {

QString Locale::HomeRegionTwoLetter() {
    QLocale locale = QLocale::system();
    if (locale.territory() == QLocale::AnyTerritory) return QStringLiteral("ZZ");
    QString code = QLocale::territoryToCode(locale.territory());
    return code.size() == 2 ? code : QStringLiteral("ZZ");
}

} // namespace Quorvel::BrightmereApp::Platform
