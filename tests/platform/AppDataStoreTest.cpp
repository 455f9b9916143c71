/*
 * Tests the settings storage behind ApplicationData: typed values kept in named containers in two
 * SQLite files, local.db and roaming.db. Many tests write through a container or store, drop the
 * shared instance with CloseCurrent, and read again, so that the result has to come from disk.
 * Others open SettingsStore directly on a path, or change the file through a raw Sqlite::Database,
 * to stand for damage, foreign files and outside edits. The last tests cover the version number
 * with its asynchronous handlers, clearing, and reports made while the stores open.
 */
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "platform/WaitFor.h"
#include "tests/platform/AppDataTestSupport.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::AppData;
using Brightmere::Test::AppDataHomeTest;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The offset is given in seconds, so the dates do not depend on the time zone of the machine.
QDateTime At(int y, int mo, int d, int h, int mi, int s, int ms, int offsetSeconds) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetSeconds);
}

// The name serves as the settings key as well, so it must be unique: a repeated one would replace
// the earlier value and upset the order check.
struct RoundTrip {
    const char* name;
    SettingsValue value;
};

// The order of the list matters, since the reopened container must give its keys back in the same
// order.
std::vector<RoundTrip> RoundTrips() {
    CompositeValue inner{{"Deep", std::int32_t(7)}, {"List", QStringList{"a", ""}}};
    // Puts nearly every kind inside a composite, with another composite nested in it. Ticks is
    // 25200 seconds at 10,000,000 ticks each, which is seven hours.
    CompositeValue record{
        {"PictureType", std::int32_t(2)},
        {"Title", QString("Été;\"quoted\"")},
        {"Missing", SettingsValue()},
        {"StartDate", At(2024, 5, 1, 7, 0, 0, 123, 2 * 3600)},
        {"OptimalPictureSize", QSizeF(2560, 1440)},
        {"Empty", QSizeF(-kInf, -kInf)},
        {"Ratio", 0.277},
        {"Ticks", TimeSpan(std::int64_t(25200) * 10'000'000)},
        {"Nested", inner},
        {"Flag", false},
        {"Big", std::int64_t(1) << 53},
    };
    // The values sit at the edges of their kinds: integer limits, a float widened to double that
    // must not be rounded to 0.277, text with a separator and a character outside the basic
    // Unicode plane, and lists whose empty entries a plain join would lose.
    return {
        {"BooleanTrue", true},
        {"BooleanFalse", false},
        {"Int32Min", std::numeric_limits<std::int32_t>::min()},
        {"Int32Max", std::numeric_limits<std::int32_t>::max()},
        {"Int64", std::numeric_limits<std::int64_t>::min()},
        {"DoubleFraction", 0.1},
        {"DoubleSingle", double(0.277f)},
        {"DoubleNegativeInfinity", -kInf},
        {"StringEmpty", QString("")},
        {"StringText", QString("RefreshPreview ; \xE2\x9C\x93 \U0001F600")},
        {"StringListEmpty", QStringList{}},
        {"StringListWithEmpties", QStringList{"", "C:/x;y", ""}},
        {"DateWithOffset", At(2023, 12, 31, 23, 59, 59, 999, -5 * 3600)},
        {"DateUtc", At(1970, 1, 1, 0, 0, 0, 0, 0)},
        {"TimeSpanSevenHours", TimeSpan(std::int64_t(7) * 3600 * 10'000'000)},
        {"TimeSpanNegative", TimeSpan(-1)},
        {"Size", QSizeF(1920, 1080)},
        {"SizeEmpty", QSizeF(-kInf, -kInf)},
        {"CompositeEmpty", CompositeValue{}},
        {"Composite", record},
        {"None", SettingsValue()},
    };
}

// SettingsValue compares sizes fuzzily, which fails for infinities: compare them exactly.
bool Same(const SettingsValue& a, const SettingsValue& b);
// Both iterators move in step, so the sizes are compared first; otherwise ib could run past the
// end of a shorter b.
bool SameComposite(const CompositeValue& a, const CompositeValue& b) {
    if (a.size() != b.size()) return false;
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !Same(ia->second, ib->second)) return false;
    return true;
}
// The types are compared first because reading a value as another type throws. Composites go back
// through SameComposite, so a size nested at any depth is compared exactly too.
bool Same(const SettingsValue& a, const SettingsValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case SettingsValueType::Size:
        return a.toSize().width() == b.toSize().width() && a.toSize().height() == b.toSize().height();
    case SettingsValueType::Double: return a.toDouble() == b.toDouble();
    case SettingsValueType::Composite: return SameComposite(a.toComposite(), b.toComposite());
    default: return a == b;
    }
}

} // namespace

TEST_F(AppDataHomeTest, EveryKindOfValueComesBackWithItsTypeAfterReopening) {
    const auto cases = RoundTrips();
    {
        auto c = ApplicationData::Current().LocalContainer("Kinds");
        for (const auto& tc : cases) c.Set(tc.name, tc.value);
    }
    ApplicationData::CloseCurrent(); // nothing comes from memory
    auto c = ApplicationData::Current().LocalContainer("Kinds");
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto read = c.Lookup(tc.name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->type(), tc.value.type());
        EXPECT_TRUE(Same(*read, tc.value))
            << qPrintable(read->displayText()) << " vs " << qPrintable(tc.value.displayText());
    }
    // The offset of a date is kept, not only its instant.
    EXPECT_EQ(c.Lookup("DateWithOffset")->toDateTime().offsetFromUtc(), -5 * 3600);
    // Values come back in the order their keys were first written.
    auto keys = c.Values().keys();
    // None is a stored value as well, so its key counts here.
    ASSERT_EQ(keys.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(keys[i], cases[i].name);
}

// This value needs its own test because NaN is not equal to itself, so Same would report a
// difference even after a perfect round trip.
TEST_F(AppDataHomeTest, NotANumberSurvivesTheRoundTrip) {
    auto c = ApplicationData::Current().LocalContainer("Kinds");
    c.Set("NaN", std::numeric_limits<double>::quiet_NaN());
    ApplicationData::CloseCurrent();
    EXPECT_TRUE(std::isnan(ApplicationData::Current().LocalContainer("Kinds").Lookup("NaN")->toDouble()));
}

TEST_F(AppDataHomeTest, AValueReadAsAnotherTypeFails) {
    struct Case {
        const char* key;
        SettingsValue value;
        // Calls an accessor that does not fit the stored type.
        std::function<void(const SettingsValue&)> read;
    };
    // There is no conversion of any sort: an Int32 is not widened to Int64, the text "2" is not
    // parsed, and none does not read as false.
    const std::vector<Case> cases{
        {"IntAsBool", std::int32_t(1), [](const SettingsValue& v) { v.toBool(); }},
        {"BoolAsInt", true, [](const SettingsValue& v) { v.toInt32(); }},
        {"Int32AsInt64", std::int32_t(5), [](const SettingsValue& v) { v.toInt64(); }},
        {"TextAsInt", QString("2"), [](const SettingsValue& v) { v.toInt32(); }},
        {"SizeAsText", QSizeF(1, 1), [](const SettingsValue& v) { v.toString(); }},
        {"TextAsDate", QString("2024-01-01T00:00:00Z"), [](const SettingsValue& v) { v.toDateTime(); }},
        {"NoneAsBool", SettingsValue(), [](const SettingsValue& v) { v.toBool(); }},
        {"TimeSpanAsInt64", TimeSpan(10), [](const SettingsValue& v) { v.toInt64(); }},
        {"CompositeAsList", CompositeValue{}, [](const SettingsValue& v) { v.toStringList(); }},
    };
    auto c = ApplicationData::Current().LocalContainer("Types");
    for (const auto& tc : cases) c.Set(tc.key, tc.value);
    // Closing first means that the type being checked is the one read back from the file.
    ApplicationData::CloseCurrent();
    auto reopened = ApplicationData::Current().LocalContainer("Types");
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.key);
        auto read = reopened.Lookup(tc.key);
        ASSERT_TRUE(read.has_value());
        EXPECT_THROW(tc.read(*read), InvalidCastException);
    }
}

TEST_F(AppDataHomeTest, MissingNoneAndRemovedAreTold) {
    auto c = ApplicationData::Current().LocalContainer("Keys");
    EXPECT_FALSE(c.Lookup("x").has_value());
    EXPECT_FALSE(c.ContainsKey("x"));
    // A stored none differs from a missing key: Lookup returns a filled optional whose value is
    // none.
    c.Set("x", SettingsValue());
    ASSERT_TRUE(c.Lookup("x").has_value());
    EXPECT_TRUE(c.Lookup("x")->isNone());
    c.Set("y", 1);
    c.Set("x", QString("again")); // replacing keeps the key's place
    EXPECT_EQ(c.Values().keys(), (std::vector<QString>{"x", "y"}));
    EXPECT_TRUE(c.Remove("x"));
    // The result tells whether there was something to remove, so the second call returns false.
    EXPECT_FALSE(c.Remove("x"));
    EXPECT_FALSE(c.ContainsKey("x"));
    // Keys are exact: no case folding.
    c.Set("Key", 1);
    EXPECT_FALSE(c.Lookup("key").has_value());
    // An empty name is refused both for a key and for a container.
    EXPECT_THROW(c.Set("", 1), ArgumentException);
    EXPECT_THROW(ApplicationData::Current().LocalContainer(""), ArgumentException);
}

TEST_F(AppDataHomeTest, ContainersAndStoresAreSeparate) {
    auto& data = ApplicationData::Current();
    // Asking whether a container exists must not create it, unlike LocalContainer below.
    EXPECT_FALSE(data.LocalSettings().HasContainer("GeneralSettings"));
    data.LocalContainer("GeneralSettings").Set("k", QString("local"));
    data.RoamingContainer("GeneralSettings").Set("k", QString("roaming"));
    data.LocalContainer("Other").Set("k", QString("other"));
    // Opening alone is enough to create the container, even though no key is written to it.
    data.LocalContainer("Empty");
    EXPECT_EQ(data.LocalContainer("GeneralSettings").Lookup("k")->toString(), "local");
    EXPECT_EQ(data.RoamingContainer("GeneralSettings").Lookup("k")->toString(), "roaming");
    // Names come in the order of creation, not of the alphabet: "Other" stands before "Empty".
    EXPECT_EQ(data.LocalSettings().ContainerNames(), (QStringList{"GeneralSettings", "Other", "Empty"}));
    EXPECT_TRUE(data.LocalSettings().HasContainer("Empty"));
    EXPECT_TRUE(QFile::exists(Paths::ConfigDir() + "/local.db"));
    EXPECT_TRUE(QFile::exists(Paths::ConfigDir() + "/roaming.db"));

    data.LocalSettings().DeleteContainer("GeneralSettings");
    EXPECT_FALSE(data.LocalSettings().HasContainer("GeneralSettings"));
    // Asks the store directly, because going through LocalContainer would create the container
    // again.
    EXPECT_FALSE(data.LocalSettings().Lookup("GeneralSettings", "k").has_value());
    EXPECT_EQ(data.LocalContainer("Other").Lookup("k")->toString(), "other");
    // Opening it again creates it again, empty.
    EXPECT_TRUE(data.LocalContainer("GeneralSettings").Values().empty());
    EXPECT_TRUE(data.LocalSettings().HasContainer("GeneralSettings"));
}

TEST_F(AppDataHomeTest, ATransactionCommitsAllOrNothing) {
    auto& store = ApplicationData::Current().LocalSettings();
    store.Set("C", "kept", QString("before"));
    // The exception thrown in the callback undoes the batch and then reaches the caller unchanged.
    EXPECT_THROW(store.Transact([](SettingsBatch& b) {
        b.Set("C", "kept", QString("changed"));
        b.Set("C", "new", 1);
        EXPECT_EQ(b.Lookup("C", "kept")->toString(), "changed"); // seen inside
        throw IOException("half-way");
    }),
                 IOException);
    EXPECT_EQ(store.Lookup("C", "kept")->toString(), "before");
    // Both kinds of change are undone: the replaced value is back, and the added key is gone.
    EXPECT_FALSE(store.Lookup("C", "new").has_value());

    // Plain calls made inside a transaction join it.
    EXPECT_THROW(store.Transact([&](SettingsBatch&) {
        // Goes through the store and not through the batch. Had it been committed on its own, the
        // key would survive the exception.
        store.Set("C", "joined", 1);
        throw IOException("again");
    }),
                 IOException);
    EXPECT_FALSE(store.Lookup("C", "joined").has_value());

    // A callback that returns normally commits, here a removal and a replacement together.
    store.Transact([](SettingsBatch& b) {
        b.Remove("C", "kept");
        b.Set("C", "new", 2);
    });
    EXPECT_FALSE(store.Lookup("C", "kept").has_value());
    EXPECT_EQ(store.Lookup("C", "new")->toInt32(), 2);
}

TEST_F(AppDataHomeTest, ABrokenStoredValueIsAClearErrorAndStaysStored) {
    auto c = ApplicationData::Current().LocalContainer("Broken");
    c.Set("Size", QSizeF(1, 2));
    c.Set("Fine", 3);
    {
        // Writes to the file through a second connection while the store stays open, to plant rows
        // that the store itself would not write.
        Sqlite::Database raw(Paths::ConfigDir() + "/local.db");
        raw.Exec("UPDATE settings SET value = '[1,' WHERE key = 'Size'");
        // The type number 99 is not one the store can read, so this row must fail as a format
        // error instead of being taken for some other type.
        raw.Exec("INSERT INTO settings(container, key, type, value) VALUES('Broken', 'Future', 99, 'x')");
    }
    for (const char* key : {"Size", "Future"}) {
        try {
            c.Lookup(key);
            FAIL() << key;
        } catch (const FormatException& e) {
            // The message names the container and the key, for example "Broken/Size", so that the
            // bad row can be found.
            EXPECT_TRUE(e.Message().contains(QString("Broken/") + key)) << qPrintable(e.Message());
        }
    }
    // One unreadable row does not keep the others in its container from being read.
    EXPECT_EQ(c.Lookup("Fine")->toInt32(), 3);
    Sqlite::Database raw(Paths::ConfigDir() + "/local.db");
    auto st = raw.Prepare("SELECT value FROM settings WHERE key = 'Size'");
    ASSERT_TRUE(st.Step());
    // The failed read neither repaired nor deleted the row.
    EXPECT_EQ(st.Text(0), "[1,");
}

// The parameter is the base name of the database file, so each test of this fixture runs once for
// either store.
class AppDataDamageTest : public AppDataHomeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppDataDamageTest, ADamagedDatabaseIsSetAsideAndReported) {
    const QString which = GetParam();
    const QString path = Paths::ConfigDir() + "/" + which + ".db";
    {
        auto& data = ApplicationData::Current();
        (which == "local" ? data.LocalContainer("C") : data.RoamingContainer("C")).Set("k", 1);
    }
    // The store is closed before its file is overwritten, so that SQLite holds no open connection
    // or cached page of it.
    ApplicationData::CloseCurrent();
    // The first page is overwritten: SQLite no longer knows the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file was opened without truncation, so this replaces the first 4096 bytes and leaves the
    // rest in place.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // Keeps the whole damaged file in memory, to compare with what is set aside.
    QByteArray damaged = [&] {
        QFile r(path);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();

    std::vector<QString> reports;
    // The damage is found during this call, while no handler is set, so the report has to be held
    // until one is.
    auto& data = ApplicationData::Current(); // reported before anyone listens
    ApplicationData::SetReportHandler(
        [&](const Exception& e) { reports.push_back(e.GetData().value("MovedTo").value_or(QVariant()).toString()); });
    // No event loop ran in between, so the held report must have been delivered inside the call
    // that set the handler. Clearing it also drops the reference to the local vector.
    ApplicationData::SetReportHandler(nullptr);

    auto& store = which == "local" ? data.LocalSettings() : data.RoamingSettings();
    EXPECT_FALSE(store.Lookup("C", "k").has_value()); // a fresh store
    store.Set("C", "k", 2);
    EXPECT_EQ(store.Lookup("C", "k")->toInt32(), 2);

    ASSERT_EQ(reports.size(), 1u);
    // The pattern also matches journal files that were moved along with the database.
    const QStringList aside = QDir(Paths::ConfigDir()).entryList({which + ".db.broken-*"}, QDir::Files);
    ASSERT_FALSE(aside.isEmpty());
    // Cuts a journal suffix off the name, so the comparison holds whichever of the files comes
    // first: "x-wal" and "x-shm" both become "x".
    EXPECT_EQ(reports[0], Paths::ConfigDir() + "/" + aside.first().section("-wal", 0, 0).section("-shm", 0, 0));
    QFile kept(reports[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged); // the old bytes are all there
}

INSTANTIATE_TEST_SUITE_P(Stores, AppDataDamageTest, ::testing::Values("local", "roaming"));

// Another program's SQLite file where the store should be is set aside like a
// damaged one, whatever format number it carries, and a fresh store starts.
TEST_F(AppDataHomeTest, AnotherProgramsDatabaseIsSetAsideAndReported) {
    struct Case {
        const char* what;
        const char* sql;
    };
    // Neither the format number nor the name of a table is proof enough: the second file carries
    // the number of the store, and the third also has a settings table, but with other columns.
    const Case cases[] = {
        {"no format number",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'keep');"},
        {"the same format number", "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, "
                                   "'keep'); PRAGMA user_version = 1;"},
        {"a settings table of its own", "CREATE TABLE settings(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO "
                                        "settings VALUES(1, 'keep'); PRAGMA user_version = 1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The address of the element less the start of the array is its index, which gives each
        // case a folder of its own. This needs c to be a reference, not a copy.
        const QString folder = Home().MakeDir(QStringLiteral("foreign/%1").arg(&c - cases));
        const QString path = folder + "/local.db";
        {
            Sqlite::Database other(path);
            other.Exec(c.sql);
        }
        std::vector<std::pair<QString, QString>> reports;
        {
            // The second argument is the path the file was moved to, the third the reason.
            SettingsStore store(path, [&](const QString&, const QString& movedTo, const QString& why) {
                reports.emplace_back(movedTo, why);
            });
            EXPECT_FALSE(store.Lookup("C", "k").has_value());
            store.Set("C", "k", 5);
            EXPECT_EQ(store.Lookup("C", "k")->toInt32(), 5);
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].second.contains("not a settings database")) << qPrintable(reports[0].second);
        Sqlite::Database kept(reports[0].first); // the other program's data is all there
        // The foreign row sits in a different table depending on the case, so the query is chosen
        // by the SQL that made the file.
        auto row = kept.Prepare(std::string(c.sql).find("notes") != std::string::npos
                                    ? "SELECT text FROM notes WHERE id = 1"
                                    : "SELECT name FROM settings WHERE id = 1");
        ASSERT_TRUE(row.Step());
        EXPECT_EQ(row.Text(0), "keep");
    }
}

TEST_F(AppDataHomeTest, AStoreThatCannotBeOpenedForOtherReasonsIsLeftAlone) {
    // A folder where the database should be: not damage, so nothing is moved.
    QDir().mkpath(Paths::ConfigDir() + "/local.db");
    // Setting a file aside is meant for damaged or foreign databases. Here the error goes to the
    // caller, and the path stays as it was.
    EXPECT_THROW(ApplicationData::Current(), Exception);
    EXPECT_TRUE(QFileInfo(Paths::ConfigDir() + "/local.db").isDir());
    EXPECT_TRUE(QDir(Paths::ConfigDir()).entryList({"local.db.broken-*"}).isEmpty());
}

namespace {
// Sets or clears the file's immutable mark; false where this user or file system cannot.
bool MarkImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The current flags are read first because FS_IOC_SETFLAGS replaces the whole set; writing the
    // one bit alone would clear the others.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // Skipped when the read failed, since flags would then not hold what the file really has.
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}
// The number stored under C/k, or -1 where there is none.
int StoredNumber(SettingsStore& store) {
    // The tests store positive numbers, so -1 cannot be mistaken for one of them.
    const auto value = store.Lookup("C", "k");
    return value ? value->toInt32() : -1;
}
} // namespace

// A file SQLite may only read is opened for reading without a word: the store
// says so at the open, reads what it holds, and refuses every write with why.
TEST_F(AppDataHomeTest, AFileThatCanOnlyBeReadIsReadAsItStandsAndSaysWhyAWriteFails) {
    struct Case {
        const char* name;
        // The same text is expected from WhyReadOnly and within the message of the refused write.
        const char* reason;
        std::function<bool(const QString&)> make; // false: not on this machine
        std::function<void(const QString&)> undo;
    };
    const std::vector<Case> cases{
        {"a file of mode 0444", "the file is read-only",
         // Root writes whatever the mode says.
         [](const QString& path) { return ::geteuid() != 0 && ::chmod(QFile::encodeName(path).constData(), 0444) == 0; },
         [](const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0644); }},
        {"an immutable file", "the file is marked immutable",
         [](const QString& path) { return MarkImmutable(path, true); },
         [](const QString& path) { MarkImmutable(path, false); }},
    };
    auto report = [](const QString&, const QString&, const QString&) {};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, so a mark that could not be removed does not affect the
        // next one.
        const QString path = Paths::ConfigDir() + QStringLiteral("/only-read-%1.db").arg(++run);
        {
            SettingsStore writable(path, report);
            writable.Set("C", "k", 7);
        }
        if (!c.make(path)) {
            // Leaves out this case alone; GTEST_SKIP would end the whole test and the remaining
            // cases with it.
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made by this user on this file system\n";
            continue;
        }
        {
            // The mark goes however the case ends: an immutable file outlives its home.
            struct Unmark {
                // References are enough, as both objects outlive the block. The guard is declared
                // before the store and so destroyed after it: the file is closed first and then
                // loses its mark.
                const Case& c;
                const QString& path;
                ~Unmark() { c.undo(path); }
            } unmark{c, path};
            SettingsStore store(path, report);
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_EQ(store.WhyReadOnly(), QString::fromLatin1(c.reason));
            EXPECT_EQ(StoredNumber(store), 7);
            try {
                store.Set("C", "k", 8);
                ADD_FAILURE() << "a write went through";
            } catch (const IOException& e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.reason))) << qPrintable(e.Message());
            }
            // The refused write must not show in what the store reads afterwards either.
            EXPECT_EQ(StoredNumber(store), 7);
        }
        // Opened again once the mark is gone, to show that the stored value is still the first
        // one.
        SettingsStore after(path, report);
        EXPECT_EQ(StoredNumber(after), 7);
    }
}

TEST_F(AppDataHomeTest, OutsideChangesOfTheFileAreToldApartFromTheProgramsOwn) {
    const QString path = Paths::ConfigDir() + "/roaming.db";
    auto report = [](const QString&, const QString&, const QString&) {};
    SettingsStore mine(path, report);
    // Both stores work on the same file, each with its own connection.
    SettingsStore otherProcess(path, report); // another process of the program
    mine.Set("C", "k", 1);
    EXPECT_FALSE(mine.PollOutsideChange()); // its own write
    otherProcess.Set("C", "k", 2);
    EXPECT_FALSE(mine.PollOutsideChange()); // the program's other process
    {
        // A raw connection writes the row without going through SettingsStore, which is what makes
        // the change count as an outside one.
        Sqlite::Database outside(path);
        outside.Exec("UPDATE settings SET value = 3 WHERE key = 'k'");
    }
    EXPECT_TRUE(mine.PollOutsideChange());
    EXPECT_FALSE(mine.PollOutsideChange()); // told once
    EXPECT_EQ(mine.Lookup("C", "k")->toInt32(), 3);

    // A file put in its place (as a sync tool does) is opened anew.
    const QString incoming = Paths::ConfigDir() + "/incoming.db";
    {
        // The inner scope closes this store before the rename, so that the single file holds all
        // its data.
        SettingsStore other(incoming, report);
        other.Set("C", "k", 4);
    }
    // The rename puts another file under the same name, while mine still has the old one open.
    // Polling has to notice the exchange and open the path again.
    ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
    // The journal files belong to the replaced database and would otherwise be found by name
    // beside the new one.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    EXPECT_TRUE(mine.PollOutsideChange());
    EXPECT_EQ(mine.Lookup("C", "k")->toInt32(), 4);
}

TEST_F(AppDataHomeTest, ThreadsShareTheStoreSafely) {
    auto& store = ApplicationData::Current().LocalSettings();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by value because the loop goes on changing it while the thread
        // runs. The rest is captured by reference, which holds because the threads are joined
        // within this test.
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < 200; ++i) {
                    const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                    store.Set("Threads", key, std::int32_t(i));
                    if (store.Lookup("Threads", key)->toInt32() != i) ++failures;
                }
            } catch (...) {
                // An exception that leaves a thread function ends the whole process, so it is
                // counted as a failure instead.
                ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Four threads with 200 keys each make 800; a smaller number would mean a lost write.
    EXPECT_EQ(store.Values("Threads").size(), 800u);
}

TEST_F(AppDataHomeTest, TheVersionIsWrittenOnlyAfterItsHandlerCompleted) {
    auto& data = ApplicationData::Current();
    EXPECT_EQ(data.Version(), 0u);
    std::optional<SetVersionRequest> seen;
    // Starts at a number the store does not hold here, so a handler that did not run to its end
    // would show.
    std::uint32_t versionDuringHandler = 99;
    WaitFor(data.SetVersionAsync(45, [&](const SetVersionRequest& r) -> QCoro::Task<> {
        seen = r;
        // Suspends the handler for real, so the version is read at a time when SetVersionAsync is
        // still waiting for it.
        co_await Delay::Wait(std::chrono::milliseconds(1));
        versionDuringHandler = ApplicationData::Current().Version();
    }));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->CurrentVersion, 0u);
    EXPECT_EQ(seen->DesiredVersion, 45u);
    // The handler saw the old version, although 45 had already been requested.
    EXPECT_EQ(versionDuringHandler, 0u);
    EXPECT_EQ(data.Version(), 45u);

    // A handler that fails leaves the version alone, and the caller learns of it.
    EXPECT_THROW(WaitFor(data.SetVersionAsync(46,
                                              [](const SetVersionRequest&) -> QCoro::Task<> {
                                                  co_await Delay::Wait(std::chrono::milliseconds(1));
                                                  // Thrown after a suspension, so the exception has to
                                                  // travel through the awaited task and not through
                                                  // the first call.
                                                  throw InvalidOperationException("step failed");
                                              })),
                 InvalidOperationException);
    EXPECT_EQ(data.Version(), 45u);
    // Reopening shows that 45 was stored in the file and not merely remembered.
    ApplicationData::CloseCurrent();
    EXPECT_EQ(ApplicationData::Current().Version(), 45u);
    EXPECT_THROW(WaitFor(ApplicationData::Current().SetVersionAsync(1, nullptr)), ArgumentNullException);
}

TEST_F(AppDataHomeTest, VersionHandlersRunOneAtATime) {
    auto& data = ApplicationData::Current();
    // The timer is not started yet, so the first handler stays suspended on its timeout for as
    // long as the test needs.
    QTimer gate;
    gate.setSingleShot(true);
    std::vector<SetVersionRequest> order;
    auto first = data.SetVersionAsync(10, [&](const SetVersionRequest& r) -> QCoro::Task<> {
        order.push_back(r);
        co_await qCoro(&gate, &QTimer::timeout); // held until the test lets it go
    });
    auto second = data.SetVersionAsync(20, [&](const SetVersionRequest& r) -> QCoro::Task<> {
        order.push_back(r);
        co_return;
    });
    // Gives the second handler a chance to start too early, which the count below would reveal.
    QCoreApplication::processEvents();
    ASSERT_EQ(order.size(), 1u); // the second waits for the first
    // Fires on the next turn of the event loop, which comes while WaitFor runs for the first task.
    gate.start(0);
    WaitFor(std::move(first));
    WaitFor(std::move(second));
    ASSERT_EQ(order.size(), 2u);
    // The second request takes its current version after the first has finished: it says 10, where
    // a request filled in at the time of the call would say 0.
    EXPECT_EQ(order[1].CurrentVersion, 10u);
    EXPECT_EQ(data.Version(), 20u);
}

TEST_F(AppDataHomeTest, ClearRemovesSettingsVersionAndFiles) {
    auto& data = ApplicationData::Current();
    WaitFor(data.SetVersionAsync(45, [](const SetVersionRequest&) -> QCoro::Task<> { co_return; }));
    data.LocalContainer("A").Set("k", 1);
    data.RoamingContainer("B").Set("k", 2);
    // A file in a subfolder shows that clearing goes below the top level.
    QDir().mkpath(Paths::LocalFolder() + "/Bing");
    QFile pic(Paths::LocalFolder() + "/Bing/p.jpg");
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("x");
    pic.close();
    QFile tmp(Paths::CacheDir() + "/t.tmp");
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    // This file lies in the temporary home but in neither of the folders being cleared.
    const QString outside = Home().MakeDir("pictures") + "/mine.jpg";
    QFile mine(outside);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();

    // Clears both stores, the version number and the files of the local and cache folders in one
    // task.
    WaitFor(data.ClearAsync());
    EXPECT_EQ(data.Version(), 0u);
    EXPECT_TRUE(data.LocalSettings().ContainerNames().isEmpty());
    EXPECT_TRUE(data.RoamingSettings().ContainerNames().isEmpty());
    EXPECT_FALSE(data.LocalSettings().Lookup("A", "k").has_value());
    EXPECT_TRUE(QDir(Paths::LocalFolder()).isEmpty());
    EXPECT_TRUE(QDir(Paths::CacheDir()).isEmpty());
    EXPECT_TRUE(QFile::exists(outside)); // nothing beyond the program's folders
    // The store goes on working.
    data.LocalContainer("A").Set("k", 3);
    EXPECT_EQ(data.LocalContainer("A").Lookup("k")->toInt32(), 3);
}

TEST_F(AppDataHomeTest, AReportHandlerMayUseTheStoresItIsToldAbout) {
    ApplicationData::Current().LocalContainer("C").Set("k", 1);
    ApplicationData::CloseCurrent();
    // Damages the closed database in the same way as the test above, so that the next opening has
    // something to report.
    QFile f(Paths::ConfigDir() + "/local.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(4096, 'x'));
    f.close();
    int reports = 0;
    std::uint32_t version = 99;
    // The handler is set before the stores are opened, so it runs within the call to Current below
    // and calls Current again itself. A report made in the middle of opening would meet unfinished
    // stores.
    ApplicationData::SetReportHandler([&](const Exception&) {
        ++reports;
        version = ApplicationData::Current().Version(); // the stores are open by now
    });
    ApplicationData::Current();
    // Cleared before the checks, because the handler refers to local variables of this test.
    ApplicationData::SetReportHandler(nullptr);
    EXPECT_EQ(reports, 1);
    // The starting value 99 was replaced, so the nested call did return, with the version of a
    // fresh store.
    EXPECT_EQ(version, 0u);
}
