#include "app/controls/AccessibleState.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>

namespace Quorvel::BrightmereApp::Controls {

namespace {

// The item whose own interface is being made by Qt's factory: this factory stands aside for it.
QObject* makingOwn = nullptr;

// Qt's own interface of an item, told as it is but for the item's enabled
// state. It owns Qt's interface, which the accessibility cache holds too (so
// that it lives as long as this one, and goes with it).
class EnabledState final : public QAccessibleInterface {
public:
    EnabledState(QQuickItem* item, QAccessibleInterface* own)
        : item_(item), own_(own), ownId_(QAccessible::uniqueId(own)) {}
    ~EnabledState() override { QAccessible::deleteAccessibleInterface(ownId_); }

    QAccessible::State state() const override {
        QAccessible::State state = own_->state();
        // An item off, or inside one that is off, can be neither used nor reached.
        if (item_ && !item_->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }

    // The item's own, not Qt's interface's: at the end the cache may have let that go first.
    bool isValid() const override { return !item_.isNull(); }
    QObject* object() const override { return item_; }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return own_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return own_->parent(); }
    QAccessibleInterface* child(int index) const override { return own_->child(index); }
    int childCount() const override { return own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return own_->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return own_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { own_->setText(t, text); }
    QRect rect() const override { return own_->rect(); }
    QAccessible::Role role() const override { return own_->role(); }
    QColor foregroundColor() const override { return own_->foregroundColor(); }
    QColor backgroundColor() const override { return own_->backgroundColor(); }
    // Text, value and action parts are Qt's own: they read the item, not this interface.
    void* interface_cast(QAccessible::InterfaceType type) override { return own_->interface_cast(type); }
    void virtual_hook(int id, void* data) override { own_->virtual_hook(id, data); }

private:
    QPointer<QQuickItem> item_;
    QAccessibleInterface* own_;
    QAccessible::Id ownId_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    // Asked once per item, for its own class; Qt's factory answers for a base class.
    if (!item || object == makingOwn || className != QLatin1String(object->metaObject()->className())) return nullptr;
    QObject* const outer = makingOwn;
    makingOwn = object;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    makingOwn = outer;
    // An item Qt keeps out of the tree has no interface.
    return own ? new EnabledState(item, own) : nullptr;
}

} // namespace

// Qt keeps a factory installed twice once.
void InstallAccessibleState() { QAccessible::installFactory(&Factory); }

} // namespace Quorvel::BrightmereApp::Controls
