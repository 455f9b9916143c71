#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Core::Storage {

// Orders names as people read them, in the user's locale: runs of digits
// compare as numbers ("img9" before "img10") and letter case counts.
class NaturalStringComparer {
public:
    // -1, 0 or 1; 0 when either text is null.
    static int Compare(const QString& x, const QString& y);
};

} // namespace Quorvel::BrightmereApp::Core::Storage
