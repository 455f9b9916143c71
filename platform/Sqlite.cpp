/*
 * Wraps the SQLite C interface so that failures surface as SqliteException and handles are
 * released by destructors. Database opens and configures a connection, Prepare hands out
 * Statements that are bound, stepped and read, and Transaction brackets several writes. A
 * Statement keeps a bare pointer to the connection for its error texts, so it should be used only
 * while its Database lives. Typical use of a statement is Bind, Step until false while reading
 * columns, then Reset before binding again.
 */
#include "platform/Sqlite.h"

#include <QUrl>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace Quorvel::BrightmereApp::Platform::Sqlite {

namespace {
// The connection's message is more specific than the generic text for rc, but the next call on the
// connection may replace it, so it is fetched at once.
[[noreturn]] void Fail(sqlite3* db, int rc, const QString& what) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqliteException(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(msg)), rc);
}
void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK) Fail(db, rc, QString::fromUtf8(what));
}
// Extended codes keep the primary code in the low eight bits: 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
} // namespace

// Switching a new file to WAL takes a write lock while the pragma already holds
// a read lock; when another connection does the same at that moment, SQLite
// answers "busy" at once instead of waiting (it would be a deadlock), so the
// switch is tried again until the busy time-out has passed.
void Database::SwitchToWal(int busyTimeoutMs) {
    // A steady clock, so that changing the system time neither shortens nor prolongs the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        try {
            Exec("PRAGMA journal_mode=WAL");
            return;
        } catch (const SqliteException& e) {
            // Any other error is passed on at once. With a time-out of 0 the first busy answer is
            // passed on too, after one attempt.
            if (!IsBusy(e.ResultCode()) || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Database::Database(const QString& path) : Database(path, Options{}) {}

Database::Database(const QString& path, Options options) : path_(path) {
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite takes no lock of its own for this connection, so it and its statements must not be
    // used by two threads at the same time.
    flags |= SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    if (options.immutable) {
        flags |= SQLITE_OPEN_URI;
        // The URL form percent-encodes the path, so a "?" or "#" in a file name is not taken for
        // the start of the parameters.
        name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = QStringLiteral("open %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        // SQLite may hand back a handle even when opening fails, and it still has to be closed;
        // closing null does nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteException(msg, rc);
    }
    // From here on exceptions can carry extended codes, which is why IsBusy masks them.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    try {
        // First: a new file's switch to WAL is a write of its own, and at
        // NORMAL it waits for the disk once less. A kill loses nothing at
        // NORMAL either: a commit is in the file before it returns.
        Exec("PRAGMA synchronous=NORMAL");
        if (options.wal && !options.readOnly && !options.immutable) SwitchToWal(options.busyTimeoutMs);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() {
    // The v2 form lets SQLite put off the real closing until the last outstanding statement is
    // finalized.
    if (db_) sqlite3_close_v2(db_);
}

// Runs every statement in the text and drops any rows they return; a statement that fails stops
// the rest.
void Database::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        // SQLite allocated the text, so it is freed here, after msg has taken its copy.
        sqlite3_free(err);
        throw SqliteException(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), msg), rc);
    }
}

// Only the first statement in the text is compiled. The returned Statement owns it and finalizes
// it.
Statement Database::Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc, QStringLiteral("prepare %1").arg(QString::fromUtf8(sql)));
    return Statement(db_, stmt);
}

std::int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int Database::Changes() const { return sqlite3_changes(db_); }

// A healthy file gives the single row "ok". Any exception also counts as not intact, including one
// because the file was busy.
bool Database::IsIntact() {
    try {
        auto st = Prepare("PRAGMA quick_check");
        return st.Step() && st.Text(0) == QLatin1String("ok");
    } catch (const SqliteException&) {
        return false;
    }
}

// The source gives up its handle, so that just one of the two finalizes it.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// Returns the statement so that calls can be chained. Binding to a statement that is still being
// stepped is refused by SQLite and throws; call Reset first.
Statement& Statement::Bind(int index, std::int64_t value) {
    Check(db_, sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}
Statement& Statement::Bind(int index, double value) {
    Check(db_, sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}
Statement& Statement::Bind(int index, const QString& value) {
    QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is necessary because utf8 is gone when
    // this method returns.
    Check(db_, sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}
Statement& Statement::Bind(int index, const QByteArray& blob) {
    Check(db_, sqlite3_bind_blob(stmt_, index, blob.constData(), blob.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}
Statement& Statement::BindNull(int index) {
    Check(db_, sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc, QStringLiteral("step"));
}

void Statement::Run() {
    while (Step()) {}
}

// Resetting alone would keep the old parameters, so they are cleared too and read as NULL until
// bound again. The result is ignored because sqlite3_reset only repeats the error that Step has
// already thrown.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
// SQLite converts where the stored type differs; NULL reads as 0, so ask IsNull to tell them
// apart.
std::int64_t Statement::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::Double(int column) const { return sqlite3_column_double(stmt_, column); }
// The text is fetched before its length, since fetching may convert the value and change the byte
// count. The explicit length keeps embedded zero characters, and the copy outlives the next Step.
QString Statement::Text(int column) const {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}
QByteArray Statement::Blob(int column) const {
    auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return p ? QByteArray(p, sqlite3_column_bytes(stmt_, column)) : QByteArray();
}

// Takes the write lock at the start, so a competing writer is met here and not halfway through.
// SQLite does not nest BEGIN, so a second Transaction on the same connection throws.
Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        // A destructor must not throw, and ROLLBACK fails when SQLite has already rolled back by
        // itself.
        try {
            db_.Exec("ROLLBACK");
        } catch (...) {}
    }
}

void Transaction::Commit() {
    db_.Exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    done_ = true;
}

} // namespace Quorvel::BrightmereApp::Platform::Sqlite
