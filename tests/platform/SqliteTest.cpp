/*
 * Runs the SQLite wrapper and the path lookup against real files below a temporary home. The
 * database tests open a file under the config folder, write through Exec or prepared statements
 * and read the result back through Step and the column getters. Durability is tested with a forked
 * child that is killed, and damage by overwriting the start of a closed file. The last test
 * changes environment variables and expects the path functions to follow at the next call.
 */
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Sqlite;
using Brightmere::Test::TempHomeTest;

class SqliteTest : public TempHomeTest {};

TEST_F(SqliteTest, PreparedStatementsBindAndReadEveryColumnType) {
    Database db(Paths::ConfigDir() + "/t.db");
    db.Exec("CREATE TABLE t(i INTEGER, d REAL, s TEXT, b BLOB, n TEXT)");
    auto ins = db.Prepare("INSERT INTO t VALUES(?,?,?,?,?)");
    // Parameters count from 1, while the columns read below count from 0. 1 << 40 does not fit 32
    // bits, so a narrowing bind or read would show. The blob starts with a zero byte, hence its
    // explicit length of 2.
    ins.Bind(1, std::int64_t(1) << 40).Bind(2, 0.25).Bind(3, QString("é;x")).Bind(4, QByteArray("\0\1", 2)).BindNull(5);
    ins.Run();
    auto sel = db.Prepare("SELECT i,d,s,b,n FROM t");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.Int64(0), std::int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(sel.Double(1), 0.25);
    EXPECT_EQ(sel.Text(2), "é;x");
    EXPECT_EQ(sel.Blob(3), QByteArray("\0\1", 2));
    EXPECT_TRUE(sel.IsNull(4));
    // The table holds one row, so the second Step reports the end by returning false and does not
    // throw.
    EXPECT_FALSE(sel.Step());
}

TEST_F(SqliteTest, TransactionRollsBackUnlessCommitted) {
    Database db(Paths::ConfigDir() + "/t.db");
    db.Exec("CREATE TABLE t(v INTEGER)");
    try {
        // The throw below leaves this scope without Commit, so the destructor has to roll back
        // before the handler runs.
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES(1)");
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {}
    {
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES(2)");
        tx.Commit();
    }
    // group_concat folds the rows into one string: if the first insert had survived, the 1 would
    // appear beside the 2.
    auto sel = db.Prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.Text(0), "2");
}

// A write that returned is kept when its process is killed right after,
// before it could close the file: on a new file (its first write switches it
// to WAL) and on one that is open already.
TEST_F(SqliteTest, ACommittedWriteSurvivesTheKillOfItsProcess) {
    const QString path = Paths::ConfigDir() + "/killed.db";
    // The first pass creates the file and the table, the second finds both with the row 1 in
    // place.
    for (int value : {1, 2}) {
        SCOPED_TRACE(value);
        const pid_t writer = ::fork();
        // The child must never return into the test runner, so its paths end in _exit or the
        // signal. Code 1 means the database work threw.
        if (writer == 0) {
            try {
                Database db(path);
                db.Exec("CREATE TABLE IF NOT EXISTS t(v INTEGER)");
                Transaction tx(db);
                db.Prepare("INSERT INTO t VALUES(?)").Bind(1, std::int64_t(value)).Run();
                tx.Commit();
            } catch (...) {
                ::_exit(1);
            }
            ::raise(SIGKILL);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // A child that exited by itself, with 1 or 2, stops the test here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    Database db(path);
    auto sel = db.Prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.Text(0), "1,2");
    EXPECT_TRUE(db.IsIntact());
}

TEST_F(SqliteTest, FailuresCarryTheSqliteCode) {
    Database db(Paths::ConfigDir() + "/t.db");
    try {
        db.Exec("SELECT * FROM missing");
        FAIL();
    } catch (const SqliteException& e) {
        EXPECT_NE(e.ResultCode(), 0);
        EXPECT_TRUE(e.Message().contains("missing"));
    }
    // No directory can be made under /proc, so this open has to fail.
    EXPECT_THROW(Database("/proc/no/such/dir/x.db"), SqliteException);
}

TEST_F(SqliteTest, DamagedFileIsDetected) {
    const QString path = Paths::ConfigDir() + "/bad.db";
    {
        Database db(path);
        db.Exec("CREATE TABLE t(v TEXT)");
        // Moves the pages from the log into the main file and empties the log, so the overwrite
        // below hits the only copy.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(0);
    f.write(QByteArray(100, 'x')); // the header is gone
    f.close();
    // Detection may come as an exception on opening or as a false IsIntact. Starting from true
    // makes sure that one of them really happened.
    bool intact = true;
    try {
        Database db(path);
        intact = db.IsIntact();
    } catch (const SqliteException&) {
        intact = false;
    }
    EXPECT_FALSE(intact);
}

TEST_F(SqliteTest, PathsFollowTheXdgVariables) {
    EXPECT_EQ(Paths::ConfigDir(), Home().ConfigHome() + "/brightmere");
    EXPECT_EQ(Paths::LocalFolder(), Home().DataHome() + "/brightmere");
    EXPECT_EQ(Paths::CacheDir(), Home().CacheHome() + "/brightmere");
    EXPECT_EQ(Paths::RuntimeDir(), Home().RuntimeDir() + "/brightmere");
    EXPECT_TRUE(QFileInfo(Paths::LocalFolder()).isDir());
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(Paths::LocalFolder(), Home().Home() + "/.local/share/brightmere");
    unsetenv("XDG_RUNTIME_DIR"); // locks stay in the user's own folders, never in a shared one
    EXPECT_EQ(Paths::RuntimeDir(), Home().CacheHome() + "/brightmere-runtime/brightmere");
    // An empty intersection means that none of these three bits is set.
    EXPECT_EQ(QFileInfo(Paths::RuntimeDir()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFileDevice::Permissions());
}
