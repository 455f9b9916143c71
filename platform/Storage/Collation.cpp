#include "platform/Storage/Collation.h"

#include <QCollator>
#include <QLocale>
#include <QThreadStorage>
#include <map>

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
QLocale CollationLocale() {
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

struct Cached {
    QString locale;
    QCollator collator;
};

// Collators are costly to open and not safe to share between threads: one per
// thread and option set, rebuilt when the locale changes. Kept in Qt's thread
// storage rather than a thread_local, whose first use on a thread waits for
// any library another thread is loading.
QCollator& CollatorFor(CollationOptions options) {
    static QThreadStorage<std::map<int, Cached>> storage;
    std::map<int, Cached>& cache = storage.localData();
    const QLocale locale = CollationLocale();
    const int key = (options.digitsAsNumbers ? 1 : 0) | (options.ignoreCase ? 2 : 0);
    auto it = cache.find(key);
    if (it == cache.end() || it->second.locale != locale.name()) {
        QCollator collator(locale);
        collator.setNumericMode(options.digitsAsNumbers);
        collator.setCaseSensitivity(options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        it = cache.insert_or_assign(key, Cached{locale.name(), collator}).first;
    }
    return it->second.collator;
}
} // namespace

int Compare(const QString& a, const QString& b, CollationOptions options) {
    const int r = CollatorFor(options).compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
