/*
 * Stores serialized records in an SQLite file until the sender removes them, and keeps the install
 * id beside them. A record enters through Enqueue, which also trims the oldest ones to the limits;
 * Oldest reads a batch without deleting it, and Remove deletes it by id afterwards, so a batch
 * that was not sent is still there. Once the queue is open, database access is serialised by one
 * mutex. A damaged file is replaced on opening.
 */
#include "platform/Analytics/LogQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

bool IsDamaged(const Sqlite::SqliteException& e) {
    // Extended result codes carry the primary one in their low byte: 267 & 0xff is 11, so it
    // counts as corrupt.
    int primary = e.ResultCode() & 0xff;
    return primary == kSqliteCorrupt || primary == kSqliteNotADatabase;
}

void CreateSchema(Sqlite::Database& db) {
    // AUTOINCREMENT does not reuse ids, so a late Remove cannot hit a newer record, and id order
    // is the order of arrival.
    db.Exec("CREATE TABLE IF NOT EXISTS logs("
            "id INTEGER PRIMARY KEY AUTOINCREMENT, service INTEGER NOT NULL, body BLOB NOT NULL)");
    db.Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

std::unique_ptr<Sqlite::Database> OpenChecked(const QString& path) {
    auto db = std::make_unique<Sqlite::Database>(path);
    // Thrown with the corrupt code so that Open treats a failed check just like damage reported by
    // SQLite itself.
    if (!db->IsIntact()) throw Sqlite::SqliteException(QStringLiteral("%1 is damaged").arg(path), kSqliteCorrupt);
    CreateSchema(*db);
    return db;
}
} // namespace

LogQueue::LogQueue(const QString& path) : LogQueue(path, Limits{}) {}

LogQueue::LogQueue(const QString& path, Limits limits) : path_(path), limits_(limits) {
    // SQLite creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Open();
}

LogQueue::~LogQueue() = default;

void LogQueue::Open() {
    try {
        db_ = OpenChecked(path_);
    } catch (const Sqlite::SqliteException& e) {
        // Other failures, such as a locked file or missing rights, say nothing about the content,
        // so the file is left alone and the caller gets the error.
        if (!IsDamaged(e)) throw;
        // Keep the damaged file for a look and go on with an empty queue.
        db_.reset();
        const QString aside = path_ + QStringLiteral(".broken");
        // QFile::rename does not overwrite, so an earlier copy has to go first; only the latest
        // damaged file is kept.
        QFile::remove(aside);
        QFile::rename(path_, aside);
        // The side files belong to the old database and must not be applied to the new one of the
        // same name.
        QFile::remove(path_ + QStringLiteral("-wal"));
        QFile::remove(path_ + QStringLiteral("-shm"));
        qCWarning(Logging::Analytics, "The log queue %s was damaged and has been moved aside", qPrintable(path_));
        db_ = OpenChecked(path_);
    }
}

bool LogQueue::Enqueue(Service service, const QByteArray& body) {
    // A record above maxBytes could not fit even alone. With this check the trimming by size
    // reaches its goal before it gets to the new record, which is the last in line.
    if (body.size() > std::min(limits_.maxRecordBytes, limits_.maxBytes)) {
        qCWarning(Logging::Analytics, "A record of %lld bytes is larger than a record may be and was not queued",
                  static_cast<long long>(body.size()));
        return false;
    }
    std::lock_guard lock(mutex_);
    Sqlite::Transaction tx(*db_);
    db_->Prepare("INSERT INTO logs(service, body) VALUES(?1, ?2)")
        .Bind(1, static_cast<int>(service))
        .Bind(2, body)
        .Run();
    Trim();
    tx.Commit();
    return true;
}

// Runs under the caller's lock and inside its transaction. The count is brought down first, so
// that the bytes are summed over what is left.
void LogQueue::Trim() {
    {
        auto count = db_->Prepare("SELECT COUNT(*) FROM logs");
        count.Step();
        std::int64_t over = count.Int64(0) - limits_.maxRecords;
        if (over > 0)
            db_->Prepare("DELETE FROM logs WHERE id IN (SELECT id FROM logs ORDER BY id LIMIT ?1)").Bind(1, over).Run();
    }
    auto total = db_->Prepare("SELECT COALESCE(SUM(LENGTH(body)), 0) FROM logs");
    total.Step();
    // With maxBytes 1000 and records of 400, 500 and 300 bytes the excess is 200: dropping the
    // first makes it -200 and the loop ends.
    std::int64_t excess = total.Int64(0) - limits_.maxBytes;
    if (excess <= 0) return;
    std::vector<std::int64_t> drop;
    auto oldest = db_->Prepare("SELECT id, LENGTH(body) FROM logs ORDER BY id");
    while (excess > 0 && oldest.Step()) {
        drop.push_back(oldest.Int64(0));
        excess -= oldest.Int64(1);
    }
    // The ids were collected first and the read ends here, because deleting rows from a table
    // while a query walks it makes the query's further results unreliable.
    oldest.Reset();
    auto del = db_->Prepare("DELETE FROM logs WHERE id = ?1");
    for (auto id : drop) {
        del.Bind(1, id).Run();
        del.Reset();
    }
}

std::vector<LogQueue::Entry> LogQueue::Oldest(const std::vector<Service>& services, int max) {
    std::vector<Entry> out;
    if (services.empty() || max <= 0) return out;
    int first = static_cast<int>(services[0]);
    // The statement has two service slots; a single service fills both, which leaves the condition
    // unchanged.
    int second = services.size() > 1 ? static_cast<int>(services[1]) : first;
    std::lock_guard lock(mutex_);
    auto st =
        db_->Prepare("SELECT id, service, body FROM logs WHERE service = ?1 OR service = ?2 ORDER BY id LIMIT ?3");
    st.Bind(1, first).Bind(2, second).Bind(3, max);
    while (st.Step()) out.push_back({st.Int64(0), static_cast<Service>(st.Int64(1)), st.Blob(2)});
    return out;
}

void LogQueue::Remove(const std::vector<std::int64_t>& ids) {
    if (ids.empty()) return;
    std::lock_guard lock(mutex_);
    Sqlite::Transaction tx(*db_);
    auto del = db_->Prepare("DELETE FROM logs WHERE id = ?1");
    // An id that Trim or Clear has deleted in the meantime matches no row and does no harm.
    for (auto id : ids) {
        del.Bind(1, id).Run();
        del.Reset();
    }
    tx.Commit();
}

void LogQueue::Clear(Service service) {
    std::lock_guard lock(mutex_);
    db_->Prepare("DELETE FROM logs WHERE service = ?1").Bind(1, static_cast<int>(service)).Run();
}

int LogQueue::Count() {
    std::lock_guard lock(mutex_);
    auto st = db_->Prepare("SELECT COUNT(*) FROM logs");
    st.Step();
    return static_cast<int>(st.Int64(0));
}

QUuid LogQueue::InstallId() {
    std::lock_guard lock(mutex_);
    Sqlite::Transaction tx(*db_);
    // A new id is generated on each call but stored only when none exists; reading it back below
    // gives the one that counts.
    db_->Prepare("INSERT OR IGNORE INTO meta(key, value) VALUES('installId', ?1)")
        .Bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces))
        .Run();
    auto st = db_->Prepare("SELECT value FROM meta WHERE key = 'installId'");
    st.Step();
    QUuid id = QUuid::fromString(st.Text(0));
    st.Reset();
    if (id.isNull()) {
        // An unreadable stored id is replaced once, then kept like any other.
        id = QUuid::createUuid();
        db_->Prepare("UPDATE meta SET value = ?1 WHERE key = 'installId'")
            .Bind(1, id.toString(QUuid::WithoutBraces))
            .Run();
    }
    tx.Commit();
    return id;
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
