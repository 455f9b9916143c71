#pragma once
#include <QString>
#include <QStringList>

namespace Quorvel::BrightmereApp::Helpers {

// The program's own choice of interface language, kept in the local settings
// as the desktop keeps none per program: empty follows the system.
class ApplicationLanguages {
public:
    static QString PrimaryLanguageOverride();
    static void SetPrimaryLanguageOverride(const QString& languageTag);
    // The languages the program has texts for.
    static QStringList ManifestLanguages() { return {QStringLiteral("en-US")}; }
};

} // namespace Quorvel::BrightmereApp::Helpers
