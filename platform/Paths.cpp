#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

namespace Quorvel::BrightmereApp::Platform {

namespace {
QString Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? QString::fromLocal8Bit(h) : QDir::homePath();
}

// An XDG variable counts only when set to an absolute path.
QString Xdg(const char* name, const QString& fallback) {
    const char* v = std::getenv(name);
    if (v && *v) {
        QString s = QString::fromLocal8Bit(v);
        if (QFileInfo(s).isAbsolute()) return s;
    }
    return fallback;
}

QString Ensure(const QString& base) {
    QString dir = QDir(base).filePath(QStringLiteral("brightmere"));
    QDir().mkpath(dir);
    return dir;
}
} // namespace

QString Paths::ConfigHome() { return Xdg("XDG_CONFIG_HOME", Home() + QStringLiteral("/.config")); }
QString Paths::ConfigDir() { return Ensure(ConfigHome()); }
QString Paths::LocalFolder() { return Ensure(Xdg("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share"))); }
QString Paths::CacheDir() { return Ensure(Xdg("XDG_CACHE_HOME", Home() + QStringLiteral("/.cache"))); }
QString Paths::RuntimeDir() {
    // Without a runtime folder the locks live in the user's own cache: a shared
    // folder such as /tmp would let another user create them first.
    QString fallback =
        Xdg("XDG_CACHE_HOME", Home() + QStringLiteral("/.cache")) + QStringLiteral("/brightmere-runtime");
    QString dir = Ensure(Xdg("XDG_RUNTIME_DIR", fallback));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

} // namespace Quorvel::BrightmereApp::Platform
