#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Themes {
Q_NAMESPACE
QML_NAMED_ELEMENT(ElementTheme)

// The theme a part of the window asks for; Default follows the system.
enum class ElementTheme { Default = 0, Light = 1, Dark = 2 };
Q_ENUM_NS(ElementTheme)

} // namespace Quorvel::BrightmereApp::Themes
