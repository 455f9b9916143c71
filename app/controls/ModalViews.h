#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Controls {

// Tells when a modal view is up in a window: a modal dialog open in its popup
// layer (ours or Qt's own), or a view the window shows over the rest. While
// one is, QML takes what lies behind it out of the keyboard's and a screen
// reader's reach; once the last is gone, the control that had the focus
// before gets it back.
class ModalViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The window's popup layer (Overlay.overlay).
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    // A view of the window's own over the rest, and whether it is shown.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool viewShown READ viewShown WRITE setViewShown NOTIFY viewShownChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    explicit ModalViews(QObject* parent = nullptr) : QObject(parent) {}

    QQuickItem* overlay() const { return overlay_; }
    void setOverlay(QQuickItem* overlay);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool viewShown() const { return viewShown_; }
    void setViewShown(bool shown);
    bool active() const { return active_; }

Q_SIGNALS:
    void overlayChanged();
    void viewChanged();
    void viewShownChanged();
    void activeChanged();

private Q_SLOTS:
    void Update();

private:
    void WatchWindow();
    void FocusMoved();
    void GiveFocusBack();
    bool DialogOpen();
    bool InsideView(QQuickItem* item) const;

    QPointer<QQuickItem> overlay_;
    QPointer<QQuickItem> view_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection focusWatch_;
    bool viewShown_ = false;
    bool active_ = false;
    // The control the keyboard stood on before the view came up, and why it had the focus.
    QPointer<QQuickItem> lastFocus_;
    Qt::FocusReason lastReason_ = Qt::OtherFocusReason;
};

} // namespace Quorvel::BrightmereApp::Controls
