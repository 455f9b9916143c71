#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Exception.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Quorvel::BrightmereApp::Platform::Sqlite {

// A failure of SQLite; HResult() is the SQLite result code.
class SqliteException : public Exception {
public:
    SqliteException(QString message, int code) : Exception(std::move(message), nullptr, code) {}
    QString TypeName() const override { return QStringLiteral("SqliteException"); }
    int ResultCode() const { return HResult(); }
};

class Statement;

// One connection. Opened in WAL mode with a busy time-out, so several
// processes can share a file.
class Database {
public:
    struct Options {
        int busyTimeoutMs = 5000;
        bool wal = true;
        bool readOnly = false;
        // Read as a file nobody changes (no journal, no locks): for a file in
        // a folder where no process can write.
        bool immutable = false;
    };
    explicit Database(const QString& path);
    Database(const QString& path, Options options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql);
    Statement Prepare(const char* sql);
    std::int64_t LastInsertRowId() const;
    int Changes() const;
    // Runs PRAGMA quick_check; false when the file is damaged.
    bool IsIntact();
    const QString& Path() const { return path_; }
    sqlite3* Handle() const { return db_; }

private:
    void SwitchToWal(int busyTimeoutMs);

    QString path_;
    sqlite3* db_ = nullptr;
};

// A prepared statement; bind from index 1, read columns from index 0.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, const QString& value);
    Statement& Bind(int index, const QByteArray& blob);
    Statement& BindNull(int index);

    // True while a row is there; false when done.
    bool Step();
    // Runs to the end (for writes).
    void Run();
    void Reset();

    bool IsNull(int column) const;
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    QString Text(int column) const;
    QByteArray Blob(int column) const;

private:
    friend class Database;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace Quorvel::BrightmereApp::Platform::Sqlite
