#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Services {
Q_NAMESPACE
QML_NAMED_ELEMENT(NavigationLevel)

// Root pages cover the shell (the overlay frame); Page and SubPage go to the
// content frame, a SubPage extending the current trail.
enum class NavigationLevel { Root = 0, Page = 1, SubPage = 2 };
Q_ENUM_NS(NavigationLevel)

} // namespace Quorvel::BrightmereApp::Services
