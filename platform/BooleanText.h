#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform {

// A Boolean as text, the way stored values, reports and diagnostics write it.
inline QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace Quorvel::BrightmereApp::Platform
