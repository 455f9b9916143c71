#pragma once
#include <QCoroTask>
#include <QStringList>
#include <functional>

namespace Quorvel::BrightmereApp::Helpers {

// The font families the text-overlay editor offers.
class FontsHelper {
public:
    // The installed families (fontconfig), sorted, read on the thread pool.
    // Never fails: when the list cannot be read the failure is reported and
    // FallbackFamilies() is given.
    static QCoro::Task<QStringList> GetAvailableFontFamiliesAsync();
    // Families found on most Linux desktops, and the common Windows ones a
    // stored overlay may still name.
    static QStringList FallbackFamilies();

    // Where the list comes from; tests replace it (null restores fontconfig).
    using Source = std::function<QStringList()>;
    static void SetSource(Source source);
    static QStringList ReadFontconfigFamilies();
    // The installed family the text renderer draws for a family name
    // (fontconfig's best match, as Pango takes it); empty when none matches.
    static QString MatchedFamily(const QString& family);
};

} // namespace Quorvel::BrightmereApp::Helpers
