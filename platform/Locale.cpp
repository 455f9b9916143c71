/*
 * Answers region, culture and language questions from QLocale, keeping no state of its own. Region
 * and languages come from the system locale, the format culture from the program's default
 * QLocale.
 */
#include "platform/Locale.h"

#include <QLocale>

namespace Quorvel::BrightmereApp::Platform {

QString Locale::HomeRegionTwoLetter() {
    QLocale locale = QLocale::system();
    if (locale.territory() == QLocale::AnyTerritory) return QStringLiteral("ZZ");
    QString code = QLocale::territoryToCode(locale.territory());
    // Some territories have a numeric code, such as "419" for Latin America; it is not two letters
    // and gives "ZZ" too.
    return code.size() == 2 ? code : QStringLiteral("ZZ");
}

QLocale Locale::CurrentCulture() { return QLocale(); }

QLocale Locale::CurrentUICulture() {
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QLocale() : QLocale(languages.front());
}

QStringList Locale::PreferredLanguages() { return QLocale::system().uiLanguages(); }

QString Locale::CultureName(const QLocale& culture) {
    // Without this check the name would come out as "C".
    if (culture.language() == QLocale::C) return {};
    return culture.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

std::optional<QLocale> Locale::ParentCulture(const QLocale& culture) {
    if (culture.language() == QLocale::C) return std::nullopt;
    return QLocale(culture.language(), culture.script(), QLocale::AnyTerritory);
}

} // namespace Quorvel::BrightmereApp::Platform
