#pragma once
#include <QObject>
#include <QSizeF>
#include <QString>

#include "app/base/IRootFrame.h"

namespace Quorvel::BrightmereApp::Services {

// The program's one window as the application object drives it: it makes
// the content, shows it, tells what happens to it.
class IAppWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Makes the window and its root frame, hidden; null when the window
    // has no root frame.
    virtual IRootFrame* CreateRootFrame() = 0;
    // Shows the window and brings it to the front.
    virtual void Activate() = 0;
    // The size of the window's screen in physical pixels; 0 × 0 without one.
    virtual QSizeF ScreenPixelSize() const = 0;

Q_SIGNALS:
    // Shown (and not minimised) or hidden.
    void VisibilityChanged(bool visible);
    // Esc, Alt+Left or the mouse's back button that nothing in the window took.
    void BackRequested();
    // The window went away (hidden, minimised, or the program quits): the
    // shown pages send their usage data.
    void Suspending();
    // A page of that type could not be made.
    void NavigationFailed(const QString& pageType);
};

} // namespace Quorvel::BrightmereApp::Services
