#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Themes {

// Where the window module's own pictures are compiled in (app/assets/), as a
// resource path; a QML source takes it with the "qrc" scheme before it.
inline QString AssetRoot() { return QStringLiteral(":/qt/qml/Brightmere/assets/"); }

} // namespace Quorvel::BrightmereApp::Themes
