/*
 * Tests the store of used picture identifiers against the bytes of its data file, a list separated
 * by semicolons. The helpers write and read that file without the store, so what is in memory and
 * what is on disk can be checked apart. A store loads after Create, and operations called earlier
 * wait for that load; adds then append to the file, and a reset empties it. The last test starts
 * this program twice as child processes, which signal through files in the shared home and then
 * add to the one data file at the same time.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include "core/Telemetry.h"
#include "data/WinSpotlightProviderDataContainer.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Data::DataContainers::WinSpotlightProviderDataContainer;
using Platform::WaitFor;

namespace {

QString DataFile() { return Platform::Paths::LocalFolder() + QStringLiteral("/WinSpotlight/Settings.dat"); }

// ASSERT_TRUE returns only from this helper, so after a failed open the calling test runs on. The
// file is closed when f goes out of scope, which puts the bytes on disk before a store is created.
void WriteDataFile(const QByteArray& bytes) {
    QDir().mkpath(Platform::Paths::LocalFolder() + QStringLiteral("/WinSpotlight"));
    QFile f(DataFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one, so comparing the
// result with QByteArray() also proves that the file exists.
QByteArray ReadDataFile() {
    QFile f(DataFile());
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

class UsedPicturesStoreTest : public Brightmere::Test::TempHomeTest {
protected:
    // This override hides the base version, so the base has to be called explicitly.
    void SetUp() override {
        TempHomeTest::SetUp();
        Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Full);
        reports_ = Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Core::TelemetryEventArgs& e) { events_ << e.Name; });
    }
    // Declared before reports_ because members are destroyed in reverse order: the subscription
    // goes first, while the list its handler appends to still exists.
    QStringList events_;
    Platform::Event<const Core::TelemetryEventArgs&>::Subscription reports_;
};

} // namespace

TEST_F(UsedPicturesStoreTest, StoredTextsLoadAsEntries) {
    struct Case {
        QByteArray file;
        QStringList listed;   // each of these is used
        QStringList unlisted; // none of these is
        qint64 count;
    };
    // The results fit one rule: blank text holds nothing; otherwise one leading and one trailing
    // separator are dropped and the rest is split. So ";;;" leaves ";", which is two empty
    // entries, while ";" leaves one empty entry.
    const Case cases[] = {
        {"", {}, {"a", ""}, 0},
        {"   ", {}, {"a", "", " "}, 0},
        {";a;b;", {"a", "b"}, {"", ";a"}, 2},
        {";a;b", {"a", "b"}, {""}, 2},
        {"a;;b", {"a", "", "b"}, {}, 3},
        {";", {""}, {"a"}, 1},
        {";;", {""}, {}, 1},
        {";;;", {""}, {}, 2},
        {";a;a;B", {"a", "B"}, {"b", "A"}, 3}, // duplicates are counted; case matters
        {";\xc3\xa9t\xc3\xa9;x y", {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "x y"}, {"ete"}, 2},
    };
    for (const auto& c : cases) {
        WriteDataFile(c.file);
        auto store = WinSpotlightProviderDataContainer::Create();
        EXPECT_EQ(WaitFor(store->CountAsync()), c.count) << c.file.toStdString();
        for (const QString& id : c.listed)
            EXPECT_TRUE(WaitFor(store->IsPictureAlreadyUsedAsync(id)))
                << c.file.toStdString() << " / " << id.toStdString();
        for (const QString& id : c.unlisted)
            EXPECT_FALSE(WaitFor(store->IsPictureAlreadyUsedAsync(id)))
                << c.file.toStdString() << " / " << id.toStdString();
        // The file is read after Dispose, so a rewrite on closing would show as well as one on
        // loading. Texts such as ";a;b;" must stay as they are, not be tidied.
        store->Dispose();
        EXPECT_EQ(ReadDataFile(), c.file) << "loading rewrote the file";
    }
}

TEST_F(UsedPicturesStoreTest, MissingFolderAndFileAreCreatedEmpty) {
    ASSERT_FALSE(QFile::exists(DataFile()));
    auto store = WinSpotlightProviderDataContainer::Create();
    // Waiting for the count also waits for the load, which is why IsInitialized can be checked
    // straight afterwards.
    EXPECT_EQ(WaitFor(store->CountAsync()), 0);
    EXPECT_TRUE(store->IsInitialized());
    EXPECT_EQ(ReadDataFile(), QByteArray());
}

TEST_F(UsedPicturesStoreTest, AddsAppendEachNewIdentifierOnce) {
    auto store = WinSpotlightProviderDataContainer::Create();
    // Called before the load has ended: waits for it.
    WaitFor(store->AddUsedPictureAsync("a"));
    EXPECT_EQ(ReadDataFile(), ";a");
    WaitFor(store->AddUsedPictureAsync("b"));
    EXPECT_EQ(ReadDataFile(), ";a;b");
    // A known identifier and a single empty one both leave the file untouched.
    WaitFor(store->AddUsedPictureAsync("a"));
    WaitFor(store->AddUsedPictureAsync(""));
    EXPECT_EQ(ReadDataFile(), ";a;b");
    // "b" is already listed and the second "c" repeats the first, so only "c" and "d" are appended
    // and the count becomes 4.
    WaitFor(store->AddUsedPicturesAsync({"c", "b", "c", "d"}));
    EXPECT_EQ(ReadDataFile(), ";a;b;c;d");
    WaitFor(store->AddUsedPicturesAsync({}));
    EXPECT_EQ(WaitFor(store->CountAsync()), 4);
    // One used identifier in the list is enough for true; an empty list gives false.
    EXPECT_TRUE(WaitFor(store->IsPicturesAlreadyUsedAsync({"x", "y", "c"})));
    EXPECT_FALSE(WaitFor(store->IsPicturesAlreadyUsedAsync({"x", "y"})));
    EXPECT_FALSE(WaitFor(store->IsPicturesAlreadyUsedAsync({})));
    store->Dispose();

    // A new store has only the file to go by, so this shows that the appended text loads back as
    // the same four entries.
    auto next = WinSpotlightProviderDataContainer::Create();
    EXPECT_EQ(WaitFor(next->CountAsync()), 4);
    for (const char* id : {"a", "b", "c", "d"}) EXPECT_TRUE(WaitFor(next->IsPictureAlreadyUsedAsync(id))) << id;
}

TEST_F(UsedPicturesStoreTest, EmptyElementOfAnArrayIsListedAsALoneSeparator) {
    WriteDataFile(";a");
    auto store = WinSpotlightProviderDataContainer::Create();
    // Unlike the single add, the array form keeps an empty identifier: it adds ";" for the empty
    // one and ";b" for the next, turning ";a" into ";a;;b", which is three entries.
    WaitFor(store->AddUsedPicturesAsync({"", "b"}));
    EXPECT_EQ(ReadDataFile(), ";a;;b");
    EXPECT_EQ(WaitFor(store->CountAsync()), 3);
    EXPECT_TRUE(WaitFor(store->IsPictureAlreadyUsedAsync("")));
}

TEST_F(UsedPicturesStoreTest, InstancesKeepTheirOwnList) {
    auto window = WinSpotlightProviderDataContainer::Create();
    // This load must end before the other store adds, or window might read "from-task" from the
    // file and the check below would fail.
    WaitFor(window->WaitInitializationAsync());
    auto task = WinSpotlightProviderDataContainer::Create();
    WaitFor(task->AddUsedPictureAsync("from-task"));
    // In the file at once, but not seen by the store loaded before.
    EXPECT_EQ(ReadDataFile(), ";from-task");
    EXPECT_FALSE(WaitFor(window->IsPictureAlreadyUsedAsync("from-task")));
    // The window store does not know "from-task", yet the text survives: an add appends to the
    // file and does not write out the store's own list.
    WaitFor(window->AddUsedPictureAsync("from-window"));
    EXPECT_EQ(ReadDataFile(), ";from-task;from-window");
}

TEST_F(UsedPicturesStoreTest, ResetEmptiesListAndFileOnly) {
    WriteDataFile(";a;b");
    auto other = WinSpotlightProviderDataContainer::Create();
    // Loads "a" and "b" into a second store before the reset, so the later check can show that its
    // list in memory is left alone.
    WaitFor(other->WaitInitializationAsync());
    auto store = WinSpotlightProviderDataContainer::Create();
    WaitFor(store->WaitInitializationAsync());
    WaitFor(store->ResetAlreadyUsedPicturesAsync());
    // The file is emptied, not deleted.
    EXPECT_TRUE(QFile::exists(DataFile()));
    EXPECT_EQ(ReadDataFile(), QByteArray());
    EXPECT_EQ(WaitFor(store->CountAsync()), 0);
    EXPECT_TRUE(WaitFor(other->IsPictureAlreadyUsedAsync("a")));
    // After the reset the file is written from empty again.
    WaitFor(store->AddUsedPictureAsync("a"));
    EXPECT_EQ(ReadDataFile(), ";a");
}

TEST_F(UsedPicturesStoreTest, ResetRightAfterCreateWaitsForTheLoad) {
    WriteDataFile(";a;b;c");
    auto store = WinSpotlightProviderDataContainer::Create();
    // No wait for the load on purpose: if the reset ran first, the load could still bring in three
    // entries afterwards and the count would not be 0.
    WaitFor(store->ResetAlreadyUsedPicturesAsync());
    EXPECT_EQ(WaitFor(store->CountAsync()), 0);
    EXPECT_FALSE(WaitFor(store->IsPictureAlreadyUsedAsync("a")));
    EXPECT_EQ(ReadDataFile(), QByteArray());
}

TEST_F(UsedPicturesStoreTest, UnreachableFolderIsReportedAndAddsDoNothing) {
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(Platform::Paths::LocalFolder() + QStringLiteral("/WinSpotlight"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto store = WinSpotlightProviderDataContainer::Create();
    EXPECT_EQ(WaitFor(store->CountAsync()), 0);
    // A failed load still counts as finished, so waiting callers are released and see an empty
    // store.
    EXPECT_TRUE(store->IsInitialized());
    EXPECT_TRUE(events_.contains("Exception_WSDC001")) << events_.join(',').toStdString();
    WaitFor(store->AddUsedPictureAsync("a"));
    WaitFor(store->AddUsedPicturesAsync({"b"}));
    // Without a file, the adds are not kept in memory either.
    EXPECT_EQ(WaitFor(store->CountAsync()), 0);

    // A reset reports the same failure and fails nothing.
    events_.clear();
    WaitFor(store->ResetAlreadyUsedPicturesAsync());
    EXPECT_EQ(events_, QStringList{"Exception_WSDC001"});

    // Once the folder can be made, a reset obtains the file again.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    WaitFor(store->ResetAlreadyUsedPicturesAsync());
    // The same store object works again; no new one has to be created.
    WaitFor(store->AddUsedPictureAsync("a"));
    EXPECT_EQ(ReadDataFile(), ";a");
}

TEST_F(UsedPicturesStoreTest, SecondDisposeDoesNothing) {
    auto store = WinSpotlightProviderDataContainer::Create();
    WaitFor(store->WaitInitializationAsync());
    store->Dispose();
    // The store object is still alive here, so the lock must have been released by Dispose and not
    // by destruction.
    store->Dispose();
    // The lock was given back: another store loads at once.
    auto next = WinSpotlightProviderDataContainer::Create();
    EXPECT_EQ(WaitFor(next->CountAsync()), 0);
}

// Child side of the two-process test: adds BRIGHTMERE_TEST_IDS identifiers
// named after BRIGHTMERE_TEST_PREFIX, one add each, through its own store.
TEST(UsedPicturesStoreChild, DISABLED_AddMany) {
    // A plain TEST without the fixture, so the child works in the HOME it inherits from the
    // parent. Both sides must mean the same directory, or the ready and go files would never be
    // found.
    const QString prefix = qEnvironmentVariable("BRIGHTMERE_TEST_PREFIX");
    const int count = qEnvironmentVariableIntValue("BRIGHTMERE_TEST_IDS");
    // Ends the test at once when disabled tests are run without the parent's variables.
    ASSERT_FALSE(prefix.isEmpty());
    auto store = WinSpotlightProviderDataContainer::Create();
    // Loading before the ready mark means both children start from the file as it was before
    // either had added anything.
    WaitFor(store->WaitInitializationAsync());
    // Both children start adding together.
    const QString home = qEnvironmentVariable("HOME");
    // Only the existence of the file matters; the temporary QFile closes it at the end of the
    // statement.
    QFile(home + "/ready-" + prefix).open(QIODevice::WriteOnly);
    while (!QFile::exists(home + "/go")) QThread::msleep(1);
    for (int i = 0; i < count; ++i) {
        WaitFor(store->AddUsedPictureAsync(QStringLiteral("%1-%2").arg(prefix).arg(i)));
        // Odd numbers add a second entry through the array form, so both ways of adding compete
        // for the file. For prefix "first", i = 1 adds "first-1" and "first-pair-1".
        if (i % 2) WaitFor(store->AddUsedPicturesAsync({QStringLiteral("%1-pair-%2").arg(prefix).arg(i)}));
    }
    store->Dispose();
}

TEST_F(UsedPicturesStoreTest, TwoProcessesAddingAtOnceLoseNothing) {
    constexpr int perProcess = 300;
    // Owning the processes here means that an early return from an ASSERT destroys them, and the
    // QProcess destructor kills a child that is still running.
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* prefix : {"first", "second"}) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRIGHTMERE_TEST_PREFIX", prefix);
        env.insert("BRIGHTMERE_TEST_IDS", QString::number(perProcess));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same executable again; the filter picks the child test, and the other flag is
        // needed because its name starts with DISABLED_.
        child->start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=UsedPicturesStoreChild.DISABLED_AddMany"});
        children.push_back(std::move(child));
    }
    const QString home = Home().Home();
    while (!QFile::exists(home + "/ready-first") || !QFile::exists(home + "/ready-second")) {
        // Lets Qt notice a child that has ended, so state() is current and the check below can
        // stop a wait that would otherwise go on for good.
        QCoreApplication::processEvents();
        for (auto& child : children) ASSERT_NE(child->state(), QProcess::NotRunning) << child->readAll().toStdString();
        QThread::msleep(1);
    }
    QFile(home + "/go").open(QIODevice::WriteOnly);
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(-1));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }

    const QByteArray text = ReadDataFile();
    EXPECT_TRUE(text.startsWith(';'));
    // Dropping the leading separator keeps split from yielding an empty first element: ";a;b"
    // becomes "a;b" and gives two entries.
    QStringList entries = QString::fromUtf8(text).mid(1).split(';');
    // Each child adds 300 single entries and 150 for the odd numbers, so 2 * 450 = 900 are
    // expected.
    EXPECT_EQ(entries.size(), 2 * (perProcess + perProcess / 2)) << "an entry was lost or torn";
    const QSet<QString> unique(entries.begin(), entries.end());
    // Equal sizes mean no entry occurs twice; the lookups below then show that the expected names
    // are there, not merely the right number.
    EXPECT_EQ(unique.size(), entries.size());
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < perProcess; ++i) {
            EXPECT_TRUE(unique.contains(QStringLiteral("%1-%2").arg(prefix).arg(i))) << prefix << i;
            if (i % 2) {
                EXPECT_TRUE(unique.contains(QStringLiteral("%1-pair-%2").arg(prefix).arg(i))) << prefix << i;
            }
        }
    }

    // Loads the combined file through the store itself, so its own parsing must arrive at the same
    // count as the split above.
    auto store = WinSpotlightProviderDataContainer::Create();
    EXPECT_EQ(WaitFor(store->CountAsync()), entries.size());
}
