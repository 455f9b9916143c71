#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The desktop's look as the window reads it: the portal's colour scheme and
// GNOME's high-contrast switch on the run's private bus, changed as a person
// changes them in the desktop's settings. Light without high contrast again
// when it goes.
class DesktopLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DesktopLook(QObject* parent = nullptr);
    ~DesktopLook() override;

    // True once the window's look follows.
    Q_INVOKABLE bool set(bool dark, bool highContrast);
};
