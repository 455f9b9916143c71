#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "tests/platform/AppDataTestSupport.h"
#include "tests/support/PrivateBus.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::AppData;
using Brightmere::Test::AppDataHomeTest;
using Brightmere::Test::FinishedWell;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::PumpUntil;
using Brightmere::Test::StartPeer;

namespace {

constexpr int kWrites = 2000;
constexpr uid_t kNobody = 65534;

// Lets whatever is still on its way arrive (for checks that nothing more comes).
void Settle() {
    QDeadlineTimer deadline(200);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// The second process of the tests below; run only through StartPeer.
TEST(AppDataPeer, DISABLED_Run) {
    QFile f(qEnvironmentVariable("HOME") + "/peer-task.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString task = QString::fromUtf8(f.readAll()).trimmed();
    if (task == "first-run") {
        // Say it is here, then wait at the gate until every peer of the round is.
        const QString round = qEnvironmentVariable("XDG_CONFIG_HOME");
        QFile ready(round + "/ready-" + QString::number(QCoreApplication::applicationPid()));
        ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
        ready.close();
        const int gate = ::open(QFile::encodeName(round + "/gate").constData(), O_RDONLY);
        ASSERT_GE(gate, 0);
        ::close(gate);
        auto& data = ApplicationData::Current();
        const QString me = QString::number(QCoreApplication::applicationPid());
        data.LocalContainer("FirstRun").Set(me, true);
        data.RoamingContainer("FirstRun").Set(me, true);
        return;
    }
    if (task == "read-only") {
        // The folder is read-only for this user; root writes anywhere, so it acts as nobody.
        if (::geteuid() == 0) {
            ASSERT_EQ(::setgid(kNobody), 0);
            ASSERT_EQ(::setuid(kNobody), 0);
        }
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/brightmere";
        int reports = 0;
        auto report = [&](const QString&, const QString&, const QString&) { ++reports; };
        SettingsStore local(folder + "/local.db", report);
        EXPECT_EQ(local.Lookup("C", "k")->toInt32(), 7);
        EXPECT_EQ(local.Values("C").size(), 1u);
        SettingsStore missing(folder + "/roaming.db", report); // never made: read as empty
        EXPECT_FALSE(missing.Lookup("C", "k").has_value());
        for (SettingsStore* store : {&local, &missing}) {
            try {
                store->Set("C", "k", 8);
                ADD_FAILURE() << "a write went through";
            } catch (const IOException& e) {
                EXPECT_TRUE(e.Message().contains("read-only")) << qPrintable(e.Message());
            }
        }
        EXPECT_FALSE(local.PollOutsideChange());
        EXPECT_EQ(local.Lookup("C", "k")->toInt32(), 7);
        EXPECT_EQ(reports, 0);
        // Opening a container, present or not, is a read.
        auto& data = ApplicationData::Current();
        EXPECT_EQ(data.LocalContainer("C").Lookup("k")->toInt32(), 7);
        EXPECT_EQ(data.LocalContainer("Never").Values().size(), 0u);
        EXPECT_EQ(data.RoamingContainer("C").Values().size(), 0u);
        try {
            data.LocalContainer("Never").Set("k", 8);
            ADD_FAILURE() << "a write went through";
        } catch (const IOException& e) {
            EXPECT_TRUE(e.Message().contains("cannot be written: its folder is read-only")) << qPrintable(e.Message());
        }
        return;
    }
    auto& data = ApplicationData::Current();
    if (task == "write") {
        auto c = data.LocalContainer("Shared");
        c.Set("peerStarted", true);
        for (int i = 0; i < kWrites; ++i) {
            c.Set(QStringLiteral("peer%1").arg(i), std::int32_t(i));
            c.Set("last", QString("peer"));
            // What the other process wrote is whole whenever it is seen.
            if (auto other = c.Lookup(QStringLiteral("main%1").arg(i))) {
                ASSERT_EQ(other->toInt32(), i);
            }
        }
        c.Set("record", CompositeValue{{"Name", QString("SlideshowBackgroundTask")}, {"LastRunSucceeded", true}});
    } else if (task == "signal") {
        data.SignalDataChanged();
        // A process of the program stays on the bus while it runs: the others
        // tell who sent the signal by its connection.
        const QString heard = qEnvironmentVariable("HOME") + QStringLiteral("/peer-heard");
        for (int i = 0; i < 600 && !QFile::exists(heard); ++i) QThread::msleep(50);
    } else {
        FAIL() << qPrintable(task);
    }
}

TEST_F(AppDataHomeTest, TwoProcessesWriteAndReadTheSameContainer) {
    auto c = ApplicationData::Current().LocalContainer("Shared");
    std::unique_ptr<QProcess> peer(StartPeer(nullptr, "write"));
    ASSERT_TRUE(peer && peer->waitForStarted());
    // Start writing when the peer does, so that the two really write at once.
    ASSERT_TRUE(PumpUntil([&] { return c.ContainsKey("peerStarted") || peer->state() == QProcess::NotRunning; }));
    for (int i = 0; i < kWrites; ++i) {
        c.Set(QStringLiteral("main%1").arg(i), std::int32_t(i));
        c.Set("last", QString("main"));
        if (auto other = c.Lookup(QStringLiteral("peer%1").arg(i))) {
            ASSERT_EQ(other->toInt32(), i);
        }
    }
    ASSERT_TRUE(FinishedWell(peer.get()));
    // Nothing was lost on either side, and this process's open store sees the peer's writes.
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(c.Lookup(QStringLiteral("peer%1").arg(i))->toInt32(), i);
        ASSERT_EQ(c.Lookup(QStringLiteral("main%1").arg(i))->toInt32(), i);
    }
    const QString last = c.Lookup("last")->toString();
    EXPECT_TRUE(last == "main" || last == "peer");
    auto record = c.Lookup("record");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->toComposite().at("Name").toString(), "SlideshowBackgroundTask");
    EXPECT_TRUE(record->toComposite().at("LastRunSucceeded").toBool());
}

TEST_F(AppDataHomeTest, AReadOnlyConfigFolderIsReadAndRefusesWrites) {
    const QString folder = Paths::ConfigDir();
    {
        SettingsStore store(folder + "/local.db", nullptr);
        store.Set("C", "k", 7);
    }
    ASSERT_FALSE(QFile::exists(folder + "/local.db-wal")); // the last connection folded the journal in
    if (::geteuid() == 0) {
        // The peer acts as nobody: the folders on the way are open to it, the config folder is its own.
        for (const QString& up : {Home().Root(), Home().ConfigHome()}) ::chmod(QFile::encodeName(up).constData(), 0711);
        for (const QString& own : {folder, folder + "/local.db"})
            ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    std::unique_ptr<QProcess> peer(StartPeer(nullptr, "read-only"));
    const bool well = FinishedWell(peer.get());
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(well);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"local.db"}); // nothing made or moved
}

// At first log-in the window and a background task open stores that do not
// exist yet at the same moment: every one of them waits its turn and succeeds.
TEST_F(AppDataHomeTest, ProcessesStartingTogetherOnAFreshHomeAllSucceed) {
    struct Case {
        int processes;
        int rounds;
    };
    const Case cases[] = {{2, 25}, {8, 8}};
    int round = 0;
    for (const auto& c : cases) {
        for (int r = 0; r < c.rounds; ++r, ++round) {
            SCOPED_TRACE(QStringLiteral("%1 processes, round %2").arg(c.processes).arg(r).toStdString());
            const QString config = Home().MakeDir(QStringLiteral("round%1").arg(round));
            ASSERT_EQ(::mkfifo(QFile::encodeName(config + "/gate").constData(), 0600), 0);
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
            std::vector<std::unique_ptr<QProcess>> peers;
            for (int i = 0; i < c.processes; ++i) {
                peers.emplace_back(StartPeer(nullptr, "first-run"));
                ASSERT_TRUE(peers.back() && peers.back()->waitForStarted());
            }
            ASSERT_TRUE(
                PumpUntil([&] { return QDir(config).entryList({"ready-*"}, QDir::Files).size() == c.processes; }));
            // Opening the gate lets them all through at once; it stays open for late readers.
            const int gate = ::open(QFile::encodeName(config + "/gate").constData(), O_RDWR);
            ASSERT_GE(gate, 0);
            bool allWell = true;
            for (auto& peer : peers) allWell = FinishedWell(peer.get()) && allWell;
            ::close(gate);
            ASSERT_TRUE(allWell);
            ApplicationData::CloseCurrent();
            auto& data = ApplicationData::Current();
            EXPECT_EQ(data.LocalContainer("FirstRun").Values().size(), std::size_t(c.processes));
            EXPECT_EQ(data.RoamingContainer("FirstRun").Values().size(), std::size_t(c.processes));
            ApplicationData::CloseCurrent();
        }
    }
}

class AppDataBusTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        bus_ = std::make_unique<PrivateBus>(); // before any use of the bus in this process
        AppDataHomeTest::SetUp();
    }
    void TearDown() override {
        AppDataHomeTest::TearDown();
        bus_.reset();
    }
    std::unique_ptr<PrivateBus> bus_;
};

TEST_F(AppDataBusTest, DataChangedSignalledInOneProcessReachesTheOthers) {
    int raised = 0;
    auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++raised; });
    std::unique_ptr<QProcess> peer(StartPeer(nullptr, "signal"));
    ASSERT_TRUE(PumpUntil([&] { return raised >= 1; }));
    QFile(qEnvironmentVariable("HOME") + QStringLiteral("/peer-heard")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(FinishedWell(peer.get()));
    Settle();
    EXPECT_EQ(raised, 1);
}

TEST_F(AppDataBusTest, ASignalReachesItsOwnProcessOnce) {
    int raised = 0;
    auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++raised; });
    ApplicationData::Current().SignalDataChanged();
    EXPECT_EQ(raised, 0); // delivered later, on the main thread
    ASSERT_TRUE(PumpUntil([&] { return raised >= 1; }));
    Settle(); // its own copy from the bus would have come back by now
    EXPECT_EQ(raised, 1);
}

TEST_F(AppDataHomeTest, WithoutASessionBusTheProcessStillHearsItself) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brightmere-test-bus");
    int raised = 0;
    auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++raised; });
    ApplicationData::Current().SignalDataChanged();
    ApplicationData::Current().SignalDataChanged();
    ASSERT_TRUE(PumpUntil([&] { return raised == 2; }));
}

TEST_F(AppDataHomeTest, AFailingHandlerIsReportedAndDoesNotStopDelivery) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brightmere-test-bus");
    std::vector<QString> reports;
    ApplicationData::SetReportHandler([&](const Exception& e) { reports.push_back(e.Message()); });
    int raised = 0;
    auto failing = ApplicationData::Current().DataChanged().Subscribe([&] {
        ++raised;
        throw InvalidOperationException("handler failed");
    });
    ApplicationData::Current().SignalDataChanged();
    ASSERT_TRUE(PumpUntil([&] { return raised == 1; }));
    ApplicationData::Current().SignalDataChanged();
    ASSERT_TRUE(PumpUntil([&] { return raised == 2; }));
    ApplicationData::SetReportHandler(nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "handler failed");
    // A subscription that went away is not called any more.
    failing.Reset();
    int later = 0;
    auto other = ApplicationData::Current().DataChanged().Subscribe([&] { ++later; });
    ApplicationData::Current().SignalDataChanged();
    ASSERT_TRUE(PumpUntil([&] { return later == 1; }));
    EXPECT_EQ(raised, 2);
}

TEST_F(AppDataHomeTest, ARoamingDatabaseChangedFromOutsideRaisesDataChanged) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brightmere-test-bus");
    auto& data = ApplicationData::Current();
    data.RoamingContainer("GeneralSettings").Set("IsDonationMenuActivated", true);
    int raised = 0;
    auto subscription = data.DataChanged().Subscribe([&] { ++raised; });
    {
        Sqlite::Database outside(Paths::ConfigDir() + "/roaming.db");
        outside.Exec("UPDATE settings SET value = 0 WHERE key = 'IsDonationMenuActivated'");
    }
    ASSERT_TRUE(PumpUntil([&] { return raised >= 1; }));
    EXPECT_FALSE(data.RoamingContainer("GeneralSettings").Lookup("IsDonationMenuActivated")->toBool());
}

TEST_F(AppDataBusTest, ASignalPassedOnAgainIsDeliveredOnce) {
    int raised = 0;
    auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++raised; });
    // Another process (the task host) passes the same signal on.
    auto other =
        QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "brightmere-test-relay");
    ASSERT_TRUE(other.isConnected());
    auto send = [&](const QString& id) {
        auto signal = QDBusMessage::createSignal("/com/quorvel/Brightmere/ApplicationData",
                                                 "com.quorvel.Brightmere.ApplicationData", "DataChanged");
        signal << QString("another-process") << id;
        ASSERT_TRUE(other.send(signal));
        other.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId"));
    };
    send("signal-1");
    send("signal-1");
    ASSERT_TRUE(PumpUntil([&] { return raised >= 1; }));
    send("signal-2");
    ASSERT_TRUE(PumpUntil([&] { return raised >= 2; }));
    Settle();
    EXPECT_EQ(raised, 2);
    QDBusConnection::disconnectFromBus("brightmere-test-relay");
}
