#pragma once
#include <QJSEngine>

namespace Quorvel::BrightmereApp::Helpers {

// The one object of its kind for the whole process, made on first use (on
// the GUI thread) and never freed; every QML engine gets this same object and
// leaves its life to C++. For the `create` of a QML_SINGLETON:
//     static Foo* create(QQmlEngine*, QJSEngine*) { return Helpers::ForQml(Instance()); }
template <typename T>
T* ForQml(T* instance) {
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace Quorvel::BrightmereApp::Helpers
