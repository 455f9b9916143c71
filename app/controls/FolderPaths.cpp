/*
 * Compares folder paths as text after QDir::cleanPath, without looking at the disk, so symbolic
 * links are not resolved.
 */
#include "app/controls/FolderPaths.h"

#include <QDir>

namespace Quorvel::BrightmereApp::Controls::FolderPaths {

namespace {
QString Clean(const QString& path) { return QDir::cleanPath(path); }
} // namespace

QString Cleaned(const QString& path) { return Clean(path); }

QString Parent(const QString& cleaned) {
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    // "/home/u" gives "/home" and "/home" gives "/", while "/" itself or a name without a slash
    // gives an empty text.
    if (slash < 0 || cleaned == QLatin1String("/")) return {};
    return slash == 0 ? QStringLiteral("/") : cleaned.left(slash);
}

bool AreSame(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return Clean(a) == Clean(b);
}

bool IsSameOrInside(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString p = Clean(path);
    QString f = Clean(folder);
    if (p == f) return true;
    // The root already ends in a slash; with a second one "/home" would no longer count as inside
    // "/".
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return p.startsWith(f);
}

} // namespace Quorvel::BrightmereApp::Controls::FolderPaths
