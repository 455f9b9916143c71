/*
 * Keeps a page body's title, right-pane links and content width, and tells QML when they change.
 * The width follows the item's own geometry; the links come from C++ as a whole list or from QML
 * one by one.
 */
#include "app/shell/InnerPageControl.h"

#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Controls {

InnerPageControl::InnerPageControl(QQuickItem* parent) : QQuickItem(parent), model_(new InnerPageControlModel(this)) {}

void InnerPageControl::SetTitle(const QString& value) {
    if (value == title_) return;
    title_ = value;
    Q_EMIT titleChanged();
}

void InnerPageControl::SetRightPaneItems(const QList<Models::RightPaneItem*>& items) {
    if (items == items_) return;
    items_ = items;
    Q_EMIT rightPaneItemsChanged();
}

// QML fills the list through these callbacks, which work on items_ directly and so emit the change
// signal themselves. The list holds bare pointers: clearing it deletes no item.
QQmlListProperty<Models::RightPaneItem> InnerPageControl::rightPaneItemList() {
    using List = QQmlListProperty<Models::RightPaneItem>;
    return List(
        this, nullptr,
        [](List* list, Models::RightPaneItem* item) {
            auto* control = static_cast<InnerPageControl*>(list->object);
            control->items_.append(item);
            Q_EMIT control->rightPaneItemsChanged();
        },
        [](List* list) { return static_cast<InnerPageControl*>(list->object)->items_.size(); },
        [](List* list, qsizetype i) { return static_cast<InnerPageControl*>(list->object)->items_.at(i); },
        [](List* list) {
            auto* control = static_cast<InnerPageControl*>(list->object);
            control->items_.clear();
            Q_EMIT control->rightPaneItemsChanged();
        });
}

void InnerPageControl::hyperlinkClicked(const QVariant& tag) {
    Core::Telemetry::TrackHyperlinkClick(tag.isNull() ? QString() : tag.toString());
}

void InnerPageControl::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    // The base call must stay, as QQuickItem does its own geometry handling and signals there.
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    model_->SetActualWidth(newGeometry.width());
}

} // namespace Quorvel::BrightmereApp::Controls
