/*
 * Holds one process-wide table from page type to component, with each access under the same mutex.
 * Both are function-local statics, made on first use, so registration does not depend on static
 * initialisation order.
 */
#include "app/shell/PageRegistry.h"

#include <QHash>
#include <QMutex>

namespace Quorvel::BrightmereApp {

namespace {
QMutex& Mutex() {
    static QMutex mutex;
    return mutex;
}
QHash<PageType, QUrl>& Table() {
    static QHash<PageType, QUrl> table;
    return table;
}
} // namespace

void PageRegistry::Register(const PageType& type, const QUrl& component) {
    QMutexLocker lock(&Mutex());
    // Registering a type again replaces its component.
    Table().insert(type, component);
}

QUrl PageRegistry::ComponentOf(const PageType& type) {
    QMutexLocker lock(&Mutex());
    return Table().value(type);
}

QList<PageType> PageRegistry::Types() {
    QMutexLocker lock(&Mutex());
    return Table().keys();
}

} // namespace Quorvel::BrightmereApp
