/*
 * Stores picked paths in an SQLite table under random tokens and turns a token back into its path
 * or item. Each operation opens the database anew through Open(), which also creates the table, so
 * no connection is kept between calls. PathOf is the one lookup: ContainsItem and GetItemAsync
 * both rest on its null answer for an unknown token.
 */
#include "platform/Storage/FutureAccessList.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <memory>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

using Threading::RunBlocking;

namespace {
std::unique_ptr<Sqlite::Database> Open() {
    auto db = std::make_unique<Sqlite::Database>(QDir(Paths::ConfigDir()).filePath(QStringLiteral("future-access.db")));
    db->Exec("CREATE TABLE IF NOT EXISTS AccessTokens ("
             " Token TEXT PRIMARY KEY NOT NULL,"
             " Path TEXT NOT NULL,"
             " Added TEXT NOT NULL)");
    return db;
}

IStorageItemPtr ItemAt(const QString& path) {
    if (QFileInfo(path).isDir()) return StorageFolder::GetFolderFromPath(path);
    return StorageFile::GetFileFromPath(path);
}
} // namespace

QString FutureAccessList::Add(const IStorageItem& item) {
    auto db = Open();
    // Adding the same path twice gives two tokens and two rows, as only Token is unique.
    const QString token = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    db->Prepare("INSERT INTO AccessTokens (Token, Path, Added) VALUES (?, ?, ?)")
        .Bind(1, token)
        .Bind(2, item.Path())
        .Bind(3, QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .Run();
    return token;
}

QString FutureAccessList::PathOf(const QString& token) {
    auto db = Open();
    auto st = db->Prepare("SELECT Path FROM AccessTokens WHERE Token = ?");
    st.Bind(1, token);
    return st.Step() ? st.Text(0) : QString();
}

bool FutureAccessList::ContainsItem(const QString& token) { return !PathOf(token).isNull(); }

QCoro::Task<IStorageItemPtr> FutureAccessList::GetItemAsync(const QString& token) {
    // The token is a reference, so it is used up before the first suspension; past that only the
    // copied path matters.
    const QString path = PathOf(token);
    if (path.isNull())
        throw ArgumentException(QStringLiteral("The access list holds no token \"%1\".").arg(token),
                                QStringLiteral("token"));
    auto lookup = RunBlocking([path] { return ItemAt(path); });
    co_return co_await std::move(lookup);
}

void FutureAccessList::Remove(const QString& token) {
    auto db = Open();
    // An unknown token matches no row; the file or folder itself stays.
    db->Prepare("DELETE FROM AccessTokens WHERE Token = ?").Bind(1, token).Run();
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
