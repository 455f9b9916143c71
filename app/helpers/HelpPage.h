#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Helpers {

// The address of the frequently-asked-questions page: the maker's, named
// when building, "{0}" filled with the short version; empty when the build
// names none (then no link is shown rather than a dead one).
QString FrequentlyAskedQuestionsAddress();

} // namespace Quorvel::BrightmereApp::Helpers
