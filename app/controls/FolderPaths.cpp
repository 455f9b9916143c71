#include "app/controls/FolderPaths.h"

#include <QDir>

namespace Quorvel::BrightmereApp::Controls::FolderPaths {

namespace {
QString Clean(const QString& path) { return QDir::cleanPath(path); }
} // namespace

bool AreSame(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return Clean(a) == Clean(b);
}

bool IsSameOrInside(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString p = Clean(path);
    QString f = Clean(folder);
    if (p == f) return true;
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return p.startsWith(f);
}

} // namespace Quorvel::BrightmereApp::Controls::FolderPaths
