#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform {

// Outside text for a message or a log line: quoted whole when short, else
// its start, marked where it was cut, with its length. A message never
// carries more of a caller's or a stored text than this.
QString QuotedExcerpt(const QString& text);

} // namespace Quorvel::BrightmereApp::Platform
