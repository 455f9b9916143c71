#include "app/controls/ModalViews.h"

#include <QQuickWindow>
#include <QMetaMethod>
#include <QTimer>

namespace Quorvel::BrightmereApp::Controls {

void ModalViews::setOverlay(QQuickItem* overlay) {
    if (overlay == overlay_) return;
    if (overlay_) disconnect(overlay_, nullptr, this, nullptr);
    overlay_ = overlay;
    // A popup's item is a child of the layer while the popup is shown.
    if (overlay_) connect(overlay_, &QQuickItem::childrenChanged, this, &ModalViews::Update);
    Q_EMIT overlayChanged();
    WatchWindow();
    Update();
}

void ModalViews::setView(QQuickItem* view) {
    if (view == view_) return;
    if (view_) disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    if (view_) connect(view_, &QQuickItem::windowChanged, this, &ModalViews::WatchWindow);
    Q_EMIT viewChanged();
    WatchWindow();
}

void ModalViews::setViewShown(bool shown) {
    if (shown == viewShown_) return;
    viewShown_ = shown;
    Q_EMIT viewShownChanged();
    Update();
}

void ModalViews::WatchWindow() {
    QQuickWindow* window = overlay_ ? overlay_->window() : view_ ? view_->window() : nullptr;
    if (window == window_) return;
    disconnect(focusWatch_);
    window_ = window;
    if (window_) focusWatch_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, &ModalViews::FocusMoved);
    FocusMoved();
}

bool ModalViews::DialogOpen() {
    if (!overlay_) return false;
    for (QQuickItem* shown : overlay_->childItems()) {
        // Watched from the moment it is in the layer: it shows after it came in.
        connect(shown, &QQuickItem::visibleChanged, this, &ModalViews::Update, Qt::UniqueConnection);
        // A popup's item has its popup for its parent object (Qt's popups are not items).
        QObject* popup = shown->parent();
        if (!popup || !popup->inherits("QQuickDialog")) continue;
        // A dialog may be made modal once shown (Qt's own file dialogs are).
        const int modalChanged = popup->metaObject()->indexOfSignal("modalChanged()");
        if (modalChanged >= 0)
            connect(popup, popup->metaObject()->method(modalChanged), this,
                    metaObject()->method(metaObject()->indexOfSlot("Update()")), Qt::UniqueConnection);
        if (shown->isVisible() && popup->property("modal").toBool()) return true;
    }
    return false;
}

bool ModalViews::InsideView(QQuickItem* item) const {
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at == overlay_ || at == view_) return true;
    return false;
}

void ModalViews::FocusMoved() {
    if (active_ || !window_) return;
    QQuickItem* item = window_->activeFocusItem();
    // The window's own root holds the focus when no control does.
    if (!item || item == window_->contentItem() || InsideView(item)) return;
    lastFocus_ = item;
    const QVariant reason = item->property("focusReason");
    lastReason_ = reason.isValid() ? static_cast<Qt::FocusReason>(reason.toInt()) : Qt::OtherFocusReason;
}

void ModalViews::Update() {
    const bool active = viewShown_ || DialogOpen();
    if (active == active_) return;
    active_ = active;
    Q_EMIT activeChanged();
    // After the popup's own close has put the focus back on the window's content.
    if (!active_) QTimer::singleShot(0, this, &ModalViews::GiveFocusBack);
}

void ModalViews::GiveFocusBack() {
    if (active_ || !lastFocus_ || !lastFocus_->isVisible() || !lastFocus_->isEnabled()) return;
    lastFocus_->forceActiveFocus(lastReason_);
}

} // namespace Quorvel::BrightmereApp::Controls
