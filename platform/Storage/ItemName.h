#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Storage {

// Refuses, with an ArgumentException naming `paramName`, a text that is not the
// plain name of one item inside a folder: empty or blank, "." or "..", holding
// a path separator ("/" or "\"), or holding a NUL character (an absolute path
// holds a separator, so it is refused too). Names that come from outside the
// program (service answers, stored settings) pass through here before they are
// joined to a folder, so that they cannot reach outside that folder.
void ValidateItemName(const QString& name, const QString& paramName = QStringLiteral("name"));

} // namespace Quorvel::BrightmereApp::Platform::Storage
