#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Notifications/TileUpdaterService.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/platform/NotificationTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Core::Services::TileUpdaterService;
using Platform::Notifications::SecondaryTiles;
using Platform::Notifications::StoredTile;
using Platform::Notifications::TileNotification;
using Platform::Notifications::TileUpdater;
using Platform::Notifications::XmlDocument;

namespace {

TileNotification Tile(const QString& text, const QString& tag = {}, std::optional<QDateTime> expires = {}) {
    XmlDocument doc;
    doc.LoadXml(QStringLiteral("<tile><visual><binding template='TileWide'><text>%1</text></binding></visual></tile>")
                    .arg(text));
    TileNotification n(doc);
    n.Tag = tag;
    n.ExpirationTime = expires;
    return n;
}

// The texts the tile would show, oldest first.
std::vector<QString> Shown(const StoredTile& tile) {
    std::vector<QString> out;
    for (const auto& n : tile.Notifications) {
        int from = n.Xml.indexOf("<text>") + 6;
        out.push_back(n.Xml.mid(from, n.Xml.indexOf("</text>") - from));
    }
    return out;
}

class TileUpdaterServiceTest : public Brightmere::Test::TelemetryTestBase {
protected:
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
        Telemetry::Initialize(Enums::TelemetrySource::BackgroundTask, QStringLiteral("TileTest"));
    }
    void TearDown() override {
        Platform::Clock::Set(nullptr);
        TelemetryTestBase::TearDown();
    }

    static void Pin(const QString& tileId) {
        QString path = SecondaryTiles::LauncherPath(tileId);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\n");
    }

    std::vector<std::string> FailureCodes() {
        Telemetry::Flush();
        std::vector<std::string> out;
        for (const auto& log : Received())
            if (log["type"] == "handledError") out.push_back(log["properties"]["Code"].get<std::string>());
        return out;
    }
};

} // namespace

TEST_F(TileUpdaterServiceTest, TheQueueDecidesWhatTheTileKeeps) {
    struct Step {
        enum { Update, Queue, Clear } op;
        QString text, tag;
        bool queue;
    };
    auto U = [](QString text, QString tag = {}) { return Step{Step::Update, text, tag, false}; };
    auto Q = [](bool on) { return Step{Step::Queue, {}, {}, on}; };
    const Step C{Step::Clear, {}, {}, false};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<QString> shown;
        bool queue;
    };
    const std::vector<Case> cases{
        {"without the queue only the newest stays", {U("a", "m_bing"), U("b", "m_winspotlight")}, {"b"}, false},
        {"with the queue one per tag, the replaced one moves to the end",
         {Q(true), U("bing 1", "m_bing"), U("spotlight", "m_winspotlight"), U("bing 2", "m_bing")},
         {"spotlight", "bing 2"},
         true},
        {"the queue holds five",
         {Q(true), U("1"), U("2"), U("3"), U("4"), U("5"), U("6")},
         {"2", "3", "4", "5", "6"},
         true},
        {"switching the queue off keeps what is shown until the next update",
         {Q(true), U("1", "x"), U("2", "y"), Q(false)},
         {"1", "2"},
         false},
        {"clear empties the tile and keeps the queue switch", {Q(true), U("1", "x"), C}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileUpdaterService(QStringLiteral("m_bing")).Clear();
        TileUpdaterService(QStringLiteral("m_bing")).EnableNotificationQueue(false);
        for (const auto& s : c.steps) {
            // A new service each time, as every caller makes its own.
            TileUpdaterService service(QStringLiteral("m_bing"));
            if (s.op == Step::Update) {
                auto n = Tile(s.text, s.tag);
                service.Update(&n);
            } else if (s.op == Step::Queue) {
                service.EnableNotificationQueue(s.queue);
            } else {
                service.Clear();
            }
        }
        StoredTile tile = TileUpdater(QStringLiteral("m_bing")).Read();
        EXPECT_EQ(Shown(tile), c.shown);
        EXPECT_EQ(tile.QueueEnabled, c.queue);
    }
    // The application tile is a tile of its own.
    EXPECT_TRUE(TileUpdater().Read().Notifications.empty());
    EXPECT_TRUE(FailureCodes().empty());
}

TEST_F(TileUpdaterServiceTest, WithNotificationsSwitchedOffOnlyClearStillWorks) {
    TileUpdaterService service;
    service.EnableNotificationQueue(true);
    auto before = Tile("before", "m_bing");
    service.Update(&before);

    Brightmere::Test::NotificationSwitchFixture notificationSwitch;
    notificationSwitch.Set(false);
    EXPECT_FALSE(service.IsNotificationAreEnabled());
    auto after = Tile("after", "m_winspotlight");
    service.Update(&after);
    service.EnableNotificationQueue(false);
    EXPECT_EQ(Shown(TileUpdater().Read()), std::vector<QString>{"before"});
    EXPECT_TRUE(TileUpdater().Read().QueueEnabled);

    service.Clear();
    EXPECT_TRUE(TileUpdater().Read().Notifications.empty());

    notificationSwitch.Set(true);
    EXPECT_TRUE(service.IsNotificationAreEnabled());
    service.Update(&after);
    EXPECT_EQ(Shown(TileUpdater().Read()), std::vector<QString>{"after"});
    service.Update(nullptr); // nothing to show: nothing changes
    EXPECT_EQ(Shown(TileUpdater().Read()), std::vector<QString>{"after"});
}

TEST_F(TileUpdaterServiceTest, ExpiredNotificationsLeaveTheTile) {
    auto clock = std::make_shared<Platform::ManualClock>(QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC));
    Platform::Clock::Set(clock);
    TileUpdaterService service;
    service.EnableNotificationQueue(true);
    auto stale = Tile("stale", "a", clock->Now().addSecs(-1));
    auto today = Tile("today", "b", clock->Now().addSecs(3600));
    auto lasting = Tile("lasting", "c");
    service.Update(&stale);
    service.Update(&today);
    service.Update(&lasting);
    EXPECT_EQ(Shown(TileUpdater().Read()), (std::vector<QString>{"today", "lasting"}));

    clock->Advance(std::chrono::hours(2));
    EXPECT_EQ(Shown(TileUpdater().Read()), std::vector<QString>{"lasting"});
}

TEST_F(TileUpdaterServiceTest, ServicesExistForTheApplicationTileAndPinnedTilesOnly) {
    Pin("m_bing");
    struct Case {
        QString id;
        bool service;
        bool exists;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases{
        {QString(), true, false, {}},
        {"", true, false, {}},
        {"   ", true, false, {}},
        {"m_bing", true, true, {}},
        {"m_winspotlight", false, false, {}},
        // Create asks with the id as given; the exists test trims it.
        {" m_bing ", false, true, {"TIH004"}},
        {"../m_bing", false, false, {"TIH004", "TIH005"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.id.toStdString() + "'");
        ClearAll();
        EXPECT_EQ(TileUpdaterService::Create(c.id).has_value(), c.service);
        EXPECT_EQ(TileUpdaterService::SecondaryTileExists(c.id), c.exists);
        EXPECT_EQ(FailureCodes(), c.reports);
    }
    // A pinned tile that is unpinned has no service any more.
    QFile::remove(SecondaryTiles::LauncherPath("m_bing"));
    EXPECT_FALSE(TileUpdaterService::Create("m_bing"));
}

TEST_F(TileUpdaterServiceTest, AnUnreadableStoreIsSetAsideAndAnUnwritableOneReported) {
    const QString folder = Platform::Paths::LocalFolder() + "/Tiles";
    QDir().mkpath(folder);
    {
        QFile broken(folder + "/App.json");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("{not json");
    }
    TileUpdaterService service;
    EXPECT_TRUE(TileUpdater().Read().Notifications.empty());
    auto n = Tile("fresh");
    service.Update(&n);
    EXPECT_EQ(Shown(TileUpdater().Read()), std::vector<QString>{"fresh"});
    QFile kept(folder + "/App.json.broken");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{not json");
    EXPECT_TRUE(FailureCodes().empty());

    // A file where the store's folder belongs: reported, not thrown.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    service.Update(&n);
    service.Clear();
    service.EnableNotificationQueue(true);
    EXPECT_EQ(FailureCodes(), (std::vector<std::string>{"TIH001", "TIH002", "TIH003"}));
}

TEST(TileUpdaterTest, RefusesIdsThatAreNoTileIds) {
    for (const char* id : {"../x", "a/b", "m bing", "x.desktop\n", "ü"})
        EXPECT_THROW(TileUpdater{QString::fromUtf8(id)}, Platform::ArgumentException) << id;
    EXPECT_NO_THROW(TileUpdater{"m_winspotlight"});
    EXPECT_NO_THROW(TileUpdater{QString(64, 'a')});
    EXPECT_THROW(TileUpdater{QString(65, 'a')}, Platform::ArgumentException);
}
