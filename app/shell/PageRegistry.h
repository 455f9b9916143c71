#pragma once
#include <QList>
#include <QUrl>

#include "app/base/PageType.h"

namespace Quorvel::BrightmereApp {

// Page type → the QML component that shows it. The pages register themselves
// at start-up; the shell opens pages through this table, so it never depends
// on the pages' code.
class PageRegistry {
public:
    static void Register(const PageType& type, const QUrl& component);
    // Empty for a type nobody registered.
    static QUrl ComponentOf(const PageType& type);
    static QList<PageType> Types();
};

} // namespace Quorvel::BrightmereApp
