#include "app/controls/AccessiblePress.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaType>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace Quorvel::BrightmereApp::Controls {

namespace {

// Owned by its button: turns the button's accessible actions into a click.
class PressRelay : public QObject {
    Q_OBJECT
public:
    explicit PressRelay(QQuickItem* button) : QObject(button), button_(button) {}

public Q_SLOTS:
    // Space pressed and released on the button itself: the road a click takes
    // through the button's own code (checked state, toggled, clicked, its action).
    void Click() {
        if (!button_->isEnabled() || !button_->isVisible()) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button_, &press);
        QCoreApplication::sendEvent(button_, &release);
    }

private:
    QQuickItem* button_;
};

// The type behind QML's Accessible attached property; Qt keeps its class private.
const QMetaObject* AccessibleAttachedType() {
    static const QMetaObject* type = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    return type;
}

void TakeOver(QQuickItem* button) {
    const QMetaObject* type = AccessibleAttachedType();
    if (!type || button->findChild<PressRelay*>(QString(), Qt::FindDirectChildrenOnly)) return;
    QObject* attached = qmlAttachedPropertiesObject(button, qmlAttachedPropertiesFunction(button, type), true);
    if (!attached) return;
    auto* relay = new PressRelay(button);
    const QMetaMethod click = relay->metaObject()->method(relay->metaObject()->indexOfSlot("Click()"));
    // Connected, these signals are the whole action: Qt's own fallback stays out.
    for (const char* signal : {"pressAction()", "toggleAction()"}) {
        const int index = attached->metaObject()->indexOfSignal(signal);
        if (index >= 0) QObject::connect(attached, attached->metaObject()->method(index), relay, click);
    }
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    // Taken over once the bridge is done with it: inside its asking, the
    // attached object is not yet the one the bridge reads.
    if (object && object->inherits("QQuickAbstractButton"))
        if (auto* button = qobject_cast<QQuickItem*>(object))
            QMetaObject::invokeMethod(button, [button] { TakeOver(button); }, Qt::QueuedConnection);
    // Qt's own factory makes the interface.
    return nullptr;
}

} // namespace

void InstallAccessiblePress() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&Factory);
}

} // namespace Quorvel::BrightmereApp::Controls

#include "AccessiblePress.moc"
