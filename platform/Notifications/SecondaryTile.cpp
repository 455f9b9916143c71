/*
 * Writes and removes a desktop entry that starts the program with a tile's arguments. The
 * constructor checks the id, LauncherText builds the entry, and the two request methods turn the
 * id into a path and change the file there. The command line passes two layers of escaping:
 * ExecArgument for its arguments, then EntryString for the entry file.
 */
#include "platform/Notifications/SecondaryTile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BuildConfig.h"
#include "platform/Exception.h"
#include "platform/Notifications/NotificationSwitch.h"
#include "platform/Notifications/TileStore.h"
#include "platform/Storage/AtomicFile.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
// A string value of a desktop entry: one line, backslash escapes.
QString EntryString(const QString& text) {
    QString out;
    // Works character by character, so an added backslash is not doubled again, and a line break
    // in a name does not end its Name line.
    for (const QChar c : text) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else out += c;
    }
    return out;
}

// One argument of an Exec line, quoted where the entry's rules ask for it;
// "%" is doubled so that it is never read as a field code.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Quoting is decided before any escaping, since the backslash escapes below belong only inside
    // quotes. An empty argument is quoted too, or it would vanish from the line.
    bool quote = argument.isEmpty();
    for (const QChar c : argument) quote = quote || reserved.contains(c);
    QString out;
    for (const QChar c : argument) {
        if (c == u'%') out += QStringLiteral("%%");
        else if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += QLatin1Char('\\') + c;
        else out += c;
    }
    return quote ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}
} // namespace

SecondaryTile::SecondaryTile(QString tileId, QString displayName, QString arguments)
    : tileId_(std::move(tileId)), displayName_(std::move(displayName)), arguments_(std::move(arguments)) {
    // Reads the member because the parameter has been moved from. The request methods rely on this
    // check and do not repeat it.
    if (!SecondaryTiles::IsValidId(tileId_))
        throw ArgumentException(QStringLiteral("'%1' is not a valid tile id.").arg(tileId_), QStringLiteral("tileId"));
}

QString SecondaryTile::LauncherText(const QString& program) const {
    QString exec = ExecArgument(program);
    // The whole text is passed as one argument, spaces included. For a b$c, ExecArgument gives "a
    // b\$c" and EntryString then writes "a b\\$c".
    if (!arguments_.isEmpty()) exec += QLatin1Char(' ') + ExecArgument(arguments_);
    const QString name = displayName_.trimmed().isEmpty() ? QStringLiteral("Brightmere") : displayName_;
    // The three-value arg call fills all places at once, so a %1 inside a name is not replaced in
    // turn.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.4\n"
                          "Name=%1\n"
                          "Icon=%2\n"
                          "Exec=%3\n"
                          "Terminal=false\n"
                          "NoDisplay=false\n"
                          "StartupNotify=true\n")
        .arg(EntryString(name), QString::fromLatin1(ApplicationId), EntryString(exec));
}

QCoro::Task<bool> SecondaryTile::RequestCreateAsync() const {
    const QString path = SecondaryTiles::LauncherPath(tileId_);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw IOException(QStringLiteral("The applications folder cannot be created: %1").arg(QFileInfo(path).path()));
    Storage::WriteFileAtomically(path, LauncherText(QString::fromUtf8(BuildConfig::WindowProgram)).toUtf8());
    co_return true;
}

// False means there was no launcher to remove; a failed removal throws instead.
QCoro::Task<bool> SecondaryTile::RequestDeleteAsync() const {
    const QString path = SecondaryTiles::LauncherPath(tileId_);
    if (!QFileInfo::exists(path)) co_return false;
    if (!QFile::remove(path)) throw IOException(QStringLiteral("The launcher '%1' cannot be removed.").arg(path));
    co_return true;
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
