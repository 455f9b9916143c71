#include "app/pages/PagesRegistration.h"

#include "app/shell/PageRegistry.h"

namespace Quorvel::BrightmereApp::Pages {

namespace {
QUrl Page(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/") + QString::fromLatin1(file));
}
} // namespace

void RegisterPages() {
    // One line per page, added as each page is built.
    Q_UNUSED(&Page);
}

} // namespace Quorvel::BrightmereApp::Pages
