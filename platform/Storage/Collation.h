#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Storage {

// Locale-aware comparison of texts in the user's locale (LC_COLLATE / LANG).
// Under the "C" locale, which has no linguistic order, the root order of
// English is used, so names still sort as people expect.
struct CollationOptions {
    bool digitsAsNumbers = false; // "img2" before "img10"
    bool ignoreCase = false;
};

// Negative, 0 or positive; safe to call from any thread.
int Compare(const QString& a, const QString& b, CollationOptions options = {});

} // namespace Quorvel::BrightmereApp::Platform::Storage
