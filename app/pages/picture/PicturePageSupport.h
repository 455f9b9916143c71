#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/pages/picture/PictureViewModel.h"

namespace Quorvel::BrightmereApp::Pages {

// What the viewer and the overlay editor pages ask of C++: their navigation
// parameter checked (a wrong one is reported and the navigation undone, so
// nothing throws out of the page), and the hold on picture changes while a
// connected animation runs.
class PicturePageSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PicturePageSupport(QObject* parent = nullptr) : QObject(parent) {}

    // The viewer model the parameter holds, or null (reported, and back).
    Q_INVOKABLE Quorvel::BrightmereApp::ViewModels::PictureViewModel* viewModelOf(const QVariant& parameter) const;
    // The viewer model the parameter holds, or null, said to nobody: a shown
    // viewer asks it of a new parameter, which the shell opens anew if it is none.
    Q_INVOKABLE Quorvel::BrightmereApp::ViewModels::PictureViewModel* viewModelIn(const QVariant& parameter) const;
    // The target (0 desktop, 2 lock screen) the parameter names, or -1
    // (reported, and back).
    Q_INVOKABLE int overlayTargetOf(const QVariant& parameter) const;
    // The model holds picture changes until the animation completes; an
    // animation that is missing or already over holds nothing.
    Q_INVOKABLE void holdUntilCompleted(QObject* viewModel, QObject* animation) const;
    // The usage event of a gesture on the picture ("Tap", "DoubleTap",
    // "Left Swipe", "Right Swipe").
    Q_INVOKABLE void trackGesture(const QString& name) const;

    // Reports a refused parameter and undoes the navigation afterwards.
    static void RefuseParameter(const char* page);
};

} // namespace Quorvel::BrightmereApp::Pages
