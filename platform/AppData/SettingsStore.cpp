#include "platform/AppData/SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/AppData/internal/ValueCodec.h"
#include "platform/Exception.h"
#include "platform/Sqlite.h"
#include "platform/Storage/FileDescriptor.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

using Sqlite::Database;
using Sqlite::SqliteException;
using Sqlite::Statement;
using Sqlite::Transaction;

namespace {

constexpr int kFormat = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS containers(name TEXT PRIMARY KEY NOT NULL);
CREATE TABLE IF NOT EXISTS settings(
    container TEXT NOT NULL,
    key TEXT NOT NULL,
    type INTEGER NOT NULL,
    value,
    PRIMARY KEY(container, key));
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO counters VALUES('write_seq', 0);
)sql";

// Resets a statement when leaving the scope, whatever happens.
struct Use {
    explicit Use(Statement& s) : s(s) {}
    ~Use() { s.Reset(); }
    Statement& s;
};

void BindStored(Statement& s, int index, const StoredValue& v) {
    if (auto i = std::get_if<std::int64_t>(&v.column)) s.Bind(index, *i);
    else if (auto t = std::get_if<QString>(&v.column)) s.Bind(index, *t);
    else s.BindNull(index);
}

// Reads (type, value) from columns `first` and `first + 1`. Integer and text
// columns are told apart by the type code, which says which one it wrote.
StoredValue ReadStored(const Statement& s, int first) {
    StoredValue v;
    v.type = StoredType(s.Int64(first));
    if (s.IsNull(first + 1)) return v;
    if (KeptAsInteger(v.type)) v.column = s.Int64(first + 1);
    else v.column = s.Text(first + 1);
    return v;
}

// The format number the file carries; the statement is done when this returns.
int FormatOf(Database& db) {
    auto version = db.Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int64(0)) : 0;
}

const QString kNotOurs = QStringLiteral("the file is another program's database, not a settings database");

bool HoldsAnyTable(Database& db) {
    auto tables = db.Prepare("SELECT 1 FROM sqlite_schema LIMIT 1");
    return tables.Step();
}

// Another program's file may carry a format number too: what it lacks of our
// tables and columns tells it apart.
void PrepareOurs(auto& connection) {
    try {
        connection.Prepare();
    } catch (const SqliteException& e) {
        if ((e.ResultCode() & 0xff) == SQLITE_ERROR)
            throw SqliteException(kNotOurs + QStringLiteral(" (") + e.Message() + QLatin1Char(')'), SQLITE_NOTADB);
        throw;
    }
}

bool IsBusy(const SqliteException& e) {
    const int primary = e.ResultCode() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The file or its disk takes no more writes: nothing another try now would mend.
bool IsRefusal(const SqliteException& e) {
    const int primary = e.ResultCode() & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

bool IsDamage(const SqliteException& e) {
    const int primary = e.ResultCode() & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite could not open or journal the file because its folder cannot be written.
bool InReadOnlyFolder(const SqliteException& e, const QString& path) {
    const int primary = e.ResultCode() & 0xff;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) return false;
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0;
}

// SQLite opens a file it may only read for reading, without a word: the first
// write would fail. Told apart at the open, as a folder that cannot be written is.
const QString kFileReadOnly = QStringLiteral("the file can only be read");

bool IsReadOnlyFile(const SqliteException& e) {
    return (e.ResultCode() & 0xff) == SQLITE_READONLY && e.Message() == kFileReadOnly;
}

bool IsImmutable(const QString& path) {
    const Storage::FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    int flags = 0;
    return fd.IsOpen() && ::ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
}

// No room left for the journal: SQLite says "full" of a write, but only "I/O
// error" of the shared-memory file it could not make.
bool NoRoomIn(const QString& folder) {
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail == 0;
}

struct FileId {
    std::uint64_t device = 0, inode = 0;
    bool exists = false;
};
FileId Identify(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
}

// Held while a damaged file is set aside (flock: released if the holder dies).
class RepairLock {
public:
    explicit RepairLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_.IsOpen())
            while (::flock(fd_.Get(), LOCK_EX) != 0 && errno == EINTR) {}
    }

private:
    Storage::FileDescriptor fd_;
};

} // namespace

struct SettingsStore::Connection {
    explicit Connection(const QString& path) : db(path) {}
    Connection(const QString& path, Sqlite::Database::Options options) : db(path, options) {}
    void Prepare() {
        lookup.emplace(db.Prepare("SELECT type, value FROM settings WHERE container = ?1 AND key = ?2"));
        upsert.emplace(
            db.Prepare("INSERT INTO settings(container, key, type, value) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(container, key) DO UPDATE SET type = excluded.type, value = excluded.value"));
        remove.emplace(db.Prepare("DELETE FROM settings WHERE container = ?1 AND key = ?2"));
        values.emplace(db.Prepare("SELECT key, type, value FROM settings WHERE container = ?1 ORDER BY rowid"));
        addContainer.emplace(db.Prepare("INSERT OR IGNORE INTO containers(name) VALUES(?1)"));
        hasContainer.emplace(db.Prepare("SELECT 1 FROM containers WHERE name = ?1"));
        bump.emplace(db.Prepare("UPDATE counters SET value = value + 1 WHERE name = 'write_seq'"));
        writeSeq.emplace(db.Prepare("SELECT value FROM counters WHERE name = 'write_seq'"));
        dataVersion.emplace(db.Prepare("PRAGMA data_version"));
        metaGet.emplace(db.Prepare("SELECT type, value FROM meta WHERE key = ?1"));
        metaSet.emplace(db.Prepare("INSERT INTO meta(key, type, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"));
    }
    Database db;
    std::optional<Statement> lookup, upsert, remove, values, addContainer, hasContainer, bump, writeSeq, dataVersion,
        metaGet, metaSet;
};

SettingsStore::SettingsStore(QString path, std::function<void(const QString&, const QString&, const QString&)> report,
                             bool standIn)
    : path_(std::move(path)), report_(std::move(report)), standIn_(standIn) {
    std::lock_guard lock(mutex_);
    Open();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::OpenFresh() {
    c_.reset();
    known_.clear();
    auto c = std::make_unique<Connection>(path_);
    if (sqlite3_db_readonly(c->db.Handle(), "main") == 1) throw SqliteException(kFileReadOnly, SQLITE_READONLY);
    int format = FormatOf(c->db);
    if (format > kFormat)
        throw SqliteException(QStringLiteral("format %1 of a newer release").arg(format), SQLITE_NOTADB);
    if (!c->db.IsIntact()) throw SqliteException(QStringLiteral("integrity check failed"), SQLITE_CORRUPT);
    if (format < kFormat) {
        // No statement may stay open into the write transaction: its read
        // snapshot would be stale once another process has written first, and
        // SQLite then answers "busy" without waiting.
        Transaction tx(c->db);
        format = FormatOf(c->db); // another process may have made the schema meanwhile
        if (format < kFormat) {
            // A file without our format number is ours only while it is empty.
            if (HoldsAnyTable(c->db)) throw SqliteException(kNotOurs, SQLITE_NOTADB);
            c->db.Exec(kSchema);
            c->db.Exec("PRAGMA user_version = 1");
        }
        tx.Commit();
    }
    PrepareOurs(*c);
    Adopt(std::move(c), false);
}

void SettingsStore::Adopt(std::unique_ptr<Connection> c, bool readOnly) {
    const FileId id = Identify(path_);
    device_ = id.device;
    inode_ = id.inode;
    readOnly_ = readOnly;
    c_ = std::move(c);
    {
        Use u(*c_->writeSeq);
        writeSeq_ = c_->writeSeq->Step() ? c_->writeSeq->Int64(0) : 0;
    }
    {
        Use u(*c_->dataVersion);
        dataVersion_ = c_->dataVersion->Step() ? c_->dataVersion->Int64(0) : 0;
    }
}

// Why a file that is not damaged could not be opened for writing, in words.
QString SettingsStore::WhyNotOpened(const SqliteException& e) const {
    const int primary = e.ResultCode() & 0xff;
    if (InReadOnlyFolder(e, path_)) return QStringLiteral("its folder is read-only");
    if (QFileInfo(path_).isDir()) return QStringLiteral("it is a folder, not a file");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return QStringLiteral("another program holds it locked");
    if (primary == SQLITE_FULL || NoRoomIn(QFileInfo(path_).absolutePath())) return QStringLiteral("the disk is full");
    if (IsReadOnlyFile(e))
        return IsImmutable(path_) ? QStringLiteral("the file is marked immutable")
                                  : QStringLiteral("the file is read-only");
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN)
        return QStringLiteral("the file cannot be written (%1)").arg(e.Message());
    return e.Message();
}

// A store that cannot be written (its folder is read-only, or, for a process
// that asked to go on, any other reason but damage) is read as it stands
// where its file can be read whole, otherwise as an empty store; every write
// then fails with the reason.
void SettingsStore::OpenUnwritable(const QString& reason, bool readFile) {
    c_.reset();
    known_.clear();
    const auto fail = [&](const QString& detail) {
        return IOException(
            QStringLiteral("The settings database %1 cannot be opened: %2 (%3).").arg(path_, reason, detail));
    };
    const QFileInfo file(path_);
    // An immutable read would miss what the journal still holds.
    const bool journalled = QFileInfo(path_ + QStringLiteral("-wal")).size() > 0;
    if (journalled && !standIn_) throw fail(QStringLiteral("its journal holds changes not yet in the file"));
    readFile = readFile && !journalled && file.isFile() && file.isReadable();
    try {
        std::unique_ptr<Connection> c;
        if (readFile) {
            Sqlite::Database::Options options;
            options.readOnly = true;
            options.immutable = true;
            try {
                c = std::make_unique<Connection>(path_, options);
                const int format = FormatOf(c->db);
                if (format > kFormat) throw fail(QStringLiteral("format %1 of a newer release").arg(format));
                if (format < kFormat && HoldsAnyTable(c->db)) throw fail(kNotOurs);
                if (format < kFormat) c.reset();
            } catch (const SqliteException&) {
                if (!standIn_) throw;
                c.reset(); // unreadable as well: nothing of it is shown, nothing of it is touched
            } catch (const IOException&) {
                if (!standIn_) throw;
                c.reset();
            }
        }
        if (!c) {
            Sqlite::Database::Options options;
            options.wal = false;
            c = std::make_unique<Connection>(QStringLiteral(":memory:"), options);
            c->db.Exec(kSchema);
        }
        PrepareOurs(*c);
        Adopt(std::move(c), true);
        unwritable_ = reason;
    } catch (const SqliteException& e) {
        throw fail(e.Message());
    }
}

void SettingsStore::Open() {
    const FileId opened = Identify(path_);
    try {
        OpenFresh();
        return;
    } catch (const SqliteException& e) {
        // What no process may write is read as it stands by every process.
        const bool nobodyWrites = InReadOnlyFolder(e, path_) || IsReadOnlyFile(e);
        if (nobodyWrites || (standIn_ && !IsDamage(e))) {
            OpenUnwritable(WhyNotOpened(e), nobodyWrites || !IsBusy(e));
            return;
        }
        if (!IsDamage(e)) throw;
        c_.reset();
        // One process at a time sets a file aside, and only the file it found damaged:
        // another process may have replaced it with a fresh one meanwhile.
        RepairLock lock(QFileInfo(path_).absolutePath() + QStringLiteral("/.repair.lock"));
        const FileId now = Identify(path_);
        if (!now.exists || now.device != opened.device || now.inode != opened.inode) {
            OpenFresh();
            return;
        }
        // Keep the damaged file and its journal under a new name; never delete it.
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = path_ + QStringLiteral(".broken-") + stamp;
        for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-wal")); ++n)
            aside = path_ + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
        const auto cannotMoveAside = [&](const QString& what) {
            if (!standIn_) throw IOException(what);
            OpenUnwritable(QStringLiteral("it is damaged and cannot be moved aside"), false);
        };
        if (!QFile::rename(path_, aside)) {
            cannotMoveAside(QStringLiteral("The damaged settings database %1 cannot be moved aside (%2).")
                                .arg(path_, e.Message()));
            return;
        }
        // The journal goes with it: left behind, it would be replayed into the new file.
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString companion = path_ + QLatin1String(suffix);
            if (QFile::exists(companion) && !QFile::rename(companion, aside + QLatin1String(suffix))) {
                cannotMoveAside(QStringLiteral("The journal %1 of a damaged settings database cannot be moved aside.")
                                    .arg(companion));
                return;
            }
        }
        if (report_) report_(path_, aside, e.Message());
    }
    try {
        OpenFresh();
    } catch (const SqliteException& e) {
        if (!standIn_) throw;
        OpenUnwritable(WhyNotOpened(e), false);
    }
}

void SettingsStore::CheckContainer(const QString& container) const {
    if (container.isEmpty())
        throw ArgumentException(QStringLiteral("A container needs a name."), QStringLiteral("container"));
}

void SettingsStore::CheckName(const QString& container, const QString& key) const {
    CheckContainer(container);
    if (key.isEmpty()) throw ArgumentException(QStringLiteral("A setting needs a key."), QStringLiteral("key"));
}

void SettingsStore::Write(const std::function<void()>& work) {
    if (readOnly_)
        throw IOException(QStringLiteral("The settings database %1 cannot be written: %2.").arg(path_, unwritable_));
    if (inTransaction_) {
        work(); // joins the transaction the caller already runs
        return;
    }
    Transaction tx(c_->db);
    inTransaction_ = true;
    try {
        work();
        Use u(*c_->bump);
        c_->bump->Run();
    } catch (...) {
        inTransaction_ = false;
        throw;
    }
    inTransaction_ = false;
    tx.Commit();
    ++writeSeq_;
}

std::optional<SettingsValue> SettingsStore::LookupLocked(const QString& container, const QString& key) {
    auto& s = *c_->lookup;
    Use u(s);
    s.Bind(1, container).Bind(2, key);
    if (!s.Step()) return std::nullopt;
    return Decode(ReadStored(s, 0), container + QLatin1Char('/') + key);
}

void SettingsStore::SetLocked(const QString& container, const QString& key, const SettingsValue& value) {
    const StoredValue stored = Encode(value);
    {
        auto& s = *c_->addContainer;
        Use u(s);
        s.Bind(1, container).Run();
    }
    auto& s = *c_->upsert;
    Use u(s);
    s.Bind(1, container).Bind(2, key).Bind(3, std::int64_t(stored.type));
    BindStored(s, 4, stored);
    s.Run();
}

bool SettingsStore::RemoveLocked(const QString& container, const QString& key) {
    auto& s = *c_->remove;
    Use u(s);
    s.Bind(1, container).Bind(2, key).Run();
    return c_->db.Changes() > 0;
}

std::optional<SettingsValue> SettingsStore::Lookup(const QString& container, const QString& key) {
    CheckName(container, key);
    std::lock_guard lock(mutex_);
    return LookupLocked(container, key);
}

bool SettingsStore::ContainsKey(const QString& container, const QString& key) {
    CheckName(container, key);
    std::lock_guard lock(mutex_);
    auto& s = *c_->lookup;
    Use u(s);
    s.Bind(1, container).Bind(2, key);
    return s.Step();
}

void SettingsStore::Set(const QString& container, const QString& key, const SettingsValue& value) {
    CheckName(container, key);
    std::lock_guard lock(mutex_);
    Write([&] { SetLocked(container, key, value); });
}

bool SettingsStore::Remove(const QString& container, const QString& key) {
    CheckName(container, key);
    std::lock_guard lock(mutex_);
    bool removed = false;
    Write([&] { removed = RemoveLocked(container, key); });
    return removed;
}

CompositeValue SettingsStore::Values(const QString& container) {
    CheckContainer(container);
    std::lock_guard lock(mutex_);
    CompositeValue out;
    auto& s = *c_->values;
    Use u(s);
    s.Bind(1, container);
    while (s.Step()) {
        const QString key = s.Text(0);
        // Keys are unique in a container (the primary key), so no look for them.
        out.append(key, Decode(ReadStored(s, 1), container + QLatin1Char('/') + key));
    }
    return out;
}

void SettingsStore::CreateContainer(const QString& container) {
    CheckContainer(container);
    std::lock_guard lock(mutex_);
    if (known_.count(container)) return;
    {
        // Opening a container reads first: one that exists costs no write, and
        // a read-only store is read without one (a missing container reads as
        // empty; writing to it fails as any write does).
        auto& s = *c_->hasContainer;
        Use u(s);
        s.Bind(1, container);
        if (s.Step() || readOnly_) {
            if (!readOnly_) known_.insert(container);
            return;
        }
    }
    try {
        Write([&] {
            auto& s = *c_->addContainer;
            Use u(s);
            s.Bind(1, container).Run();
        });
    } catch (const SqliteException& e) {
        // A disk that filled up, a file made read-only meanwhile: the read
        // that opened the container goes on, as on a read-only store.
        if (!IsRefusal(e)) throw;
        return;
    }
    known_.insert(container);
}

bool SettingsStore::IsReadOnly() {
    std::lock_guard lock(mutex_);
    return readOnly_;
}

std::optional<QString> SettingsStore::WhyReadOnly() {
    std::lock_guard lock(mutex_);
    if (!readOnly_) return std::nullopt;
    return unwritable_;
}

QString SettingsStore::WhyNotWritten(const Exception& e) {
    if (auto why = WhyReadOnly()) return *why;
    if (const auto* sqlite = dynamic_cast<const SqliteException*>(&e)) return WhyNotOpened(*sqlite);
    return e.Message();
}

bool SettingsStore::HasContainer(const QString& container) {
    std::lock_guard lock(mutex_);
    auto& s = *c_->hasContainer;
    Use u(s);
    s.Bind(1, container);
    return s.Step();
}

QStringList SettingsStore::ContainerNames() {
    std::lock_guard lock(mutex_);
    QStringList out;
    auto s = c_->db.Prepare("SELECT name FROM containers ORDER BY rowid");
    while (s.Step()) out << s.Text(0);
    return out;
}

void SettingsStore::DeleteContainer(const QString& container) {
    std::lock_guard lock(mutex_);
    Write([&] {
        auto a = c_->db.Prepare("DELETE FROM settings WHERE container = ?1");
        a.Bind(1, container).Run();
        auto b = c_->db.Prepare("DELETE FROM containers WHERE name = ?1");
        b.Bind(1, container).Run();
    });
    known_.erase(container);
}

void SettingsStore::Clear() {
    std::lock_guard lock(mutex_);
    Write([&] {
        c_->db.Exec("DELETE FROM settings");
        c_->db.Exec("DELETE FROM containers");
        c_->db.Exec("DELETE FROM meta");
    });
    known_.clear();
}

void SettingsStore::Transact(const std::function<void(SettingsBatch&)>& work) {
    std::lock_guard lock(mutex_);
    SettingsBatch batch(*this);
    Write([&] { work(batch); });
}

std::optional<SettingsValue> SettingsStore::Meta(const QString& key) {
    std::lock_guard lock(mutex_);
    auto& s = *c_->metaGet;
    Use u(s);
    s.Bind(1, key);
    if (!s.Step()) return std::nullopt;
    return Decode(ReadStored(s, 0), QStringLiteral("(store)/") + key);
}

void SettingsStore::SetMeta(const QString& key, const SettingsValue& value) {
    std::lock_guard lock(mutex_);
    const StoredValue stored = Encode(value);
    Write([&] {
        auto& s = *c_->metaSet;
        Use u(s);
        s.Bind(1, key).Bind(2, std::int64_t(stored.type));
        BindStored(s, 3, stored);
        s.Run();
    });
}

bool SettingsStore::PollOutsideChange() {
    std::lock_guard lock(mutex_);
    if (readOnly_) return false; // read as it stood when opened
    const FileId id = Identify(path_);
    if (!id.exists || id.device != device_ || id.inode != inode_) {
        // Replaced or removed under us: our connection still reads the old file.
        Open();
        return true;
    }
    std::int64_t dataVersion = 0, writeSeq = 0;
    {
        Use u(*c_->dataVersion);
        if (c_->dataVersion->Step()) dataVersion = c_->dataVersion->Int64(0);
    }
    {
        Use u(*c_->writeSeq);
        if (c_->writeSeq->Step()) writeSeq = c_->writeSeq->Int64(0);
    }
    // Our own commits leave data_version alone; the program's other processes
    // move write_seq with theirs. A commit that moved only data_version came
    // from outside.
    const bool outside = dataVersion != dataVersion_ && writeSeq == writeSeq_;
    dataVersion_ = dataVersion;
    writeSeq_ = writeSeq;
    return outside;
}

std::optional<SettingsValue> SettingsBatch::Lookup(const QString& container, const QString& key) {
    store_.CheckName(container, key);
    return store_.LookupLocked(container, key);
}

void SettingsBatch::Set(const QString& container, const QString& key, const SettingsValue& value) {
    store_.CheckName(container, key);
    store_.SetLocked(container, key, value);
}

bool SettingsBatch::Remove(const QString& container, const QString& key) {
    store_.CheckName(container, key);
    return store_.RemoveLocked(container, key);
}

} // namespace Quorvel::BrightmereApp::Platform::AppData
