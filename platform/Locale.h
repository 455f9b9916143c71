#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace Quorvel::BrightmereApp::Platform {

// A Linux desktop keeps no home region apart from the locale: the region is the
// territory of the user's locale (LANG / LC_*).
class Locale {
public:
    // Two-letter region code ("US"); "ZZ" when the locale names none.
    static QString HomeRegionTwoLetter();

    // The culture of formats (dates, numbers) and of the user interface.
    static QLocale CurrentCulture();
    static QLocale CurrentUICulture();
    // The user's languages, most preferred first (LANGUAGE, then LC_MESSAGES/LANG), as BCP 47 tags.
    static QStringList PreferredLanguages();
    // "fr-FR"; the C locale, which stands for no culture, gives "".
    static QString CultureName(const QLocale& culture);
    // The language-only culture above a regional one ("fr" above "fr-FR"); none
    // for the C locale.
    static std::optional<QLocale> ParentCulture(const QLocale& culture);
};

} // namespace Quorvel::BrightmereApp::Platform
