#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform {

// A Linux desktop keeps no home region apart from the locale: the region is the
// territory of the user's locale (LANG / LC_*).
class Locale {
public:
    // Two-letter region code ("US"); "ZZ" when the locale names none.
    static QString HomeRegionTwoLetter();
};

} // namespace Quorvel::BrightmereApp::Platform
