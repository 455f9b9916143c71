/*
 * Finds a property's NOTIFY signal by name at run time and emits it, then raises PropertyChanged.
 */
#include "app/mvvm/BindableBase.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace Quorvel::BrightmereApp {

void BindableBase::OnPropertyChanged(const char* propertyName) {
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(propertyName);
    // A name that matches no Q_PROPERTY gives -1: the Qt signal is skipped, but C++ listeners
    // still hear of it.
    if (index >= 0) {
        const QMetaProperty property = meta->property(index);
        if (property.hasNotifySignal()) {
            const QMetaMethod signal = property.notifySignal();
            // NOTIFY signals of the window's models carry no arguments.
            if (signal.parameterCount() == 0) signal.invoke(this, Qt::DirectConnection);
        }
    }
    PropertyChanged.Raise(QString::fromLatin1(propertyName));
}

} // namespace Quorvel::BrightmereApp
