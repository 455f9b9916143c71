#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Dialogs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ContentDialogTypes)

// What a dialog ended with: the close button, Esc and a closing from the
// program give None.
enum class ContentDialogResult { None = 0, Primary = 1, Secondary = 2 };
Q_ENUM_NS(ContentDialogResult)

// The button that Enter presses.
enum class ContentDialogButton { None = 0, Primary = 1, Secondary = 2, Close = 3 };
Q_ENUM_NS(ContentDialogButton)

} // namespace Quorvel::BrightmereApp::Dialogs
