/*
 * Runs the Bing provider against a local HTTP server, with a settable clock and a mocked network
 * service, and checks what it requests, downloads, stores and reports. A test first lays out the
 * archive answer and the picture files, then asks a provider for a picture and looks at the
 * server's request list and the Bing settings. New provider objects are used to show what survives
 * in the settings. The chosen host and the default locale are static, so the fixture puts both
 * back after each test.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "core/Device/Device.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "data/Startup.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/WaitFor.h"
#include "tests/support/LocaleChild.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Pictures::BingRegionalSource;
using Data::Pictures::IPicture;
using Data::Pictures::PictureProviderDirection;
using Imaging::Providers::BingPictureProvider;

namespace {

// The file name that belongs to the 1920 by 1080 size set in SetUp. Tests replace its response to
// make the first choice of download fail.
const QString k1080 = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");

// Gives each test the same start: the US market, a Full HD picture size and a downloadable JPEG of
// that size. It also collects the names of telemetry events as they are logged.
class BingPictureProviderTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        auto* bing = Data::Settings::BingSettingsContainer();
        // A fixed region keeps mkt=en-US in the expected queries, whatever locale a test sets.
        bing->SetRegionalDailyImagesSource(BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
        // The event may be raised on another thread, so the handler and Events take the same mutex
        // around the list.
        events_ = Core::Telemetry::CustomEventLogged().Subscribe([this](const Core::TelemetryEventArgs& e) {
            std::lock_guard lock(mutex_);
            events_seen_ << e.Name;
        });
    }
    void TearDown() override {
        // Some tests set a Chinese or German default locale and move the host; both would carry
        // over into the next test.
        QLocale::setDefault(QLocale::c());
        BingPictureProvider::SetHost(BingPictureProvider::DefaultHost());
        OnlinePictureTest::TearDown();
    }
    static Json Answer() { return Fixture("bing_archive.json"); }
    // The default host stays on this fixture's server, the China host goes to that one.
    void MapChinaHostTo(const HttpFixtureServer& china) {
        // Each pair maps a public address to a local server, and a semicolon separates the pairs.
        // The China server has to exist already, since its address goes into the text.
        qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1;https://cn.bing.com=%2")
                                           .arg(server_.BaseUrl(), china.BaseUrl())
                                           .toUtf8());
    }
    // Calling this again replaces the earlier answer, which lets a test play a later day.
    void Serve(const Json& answer) {
        server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
    }
    // Waits for the asynchronous call to end, so the checks after it see its finished effects.
    static std::shared_ptr<IPicture> Get(BingPictureProvider& p, PictureProviderDirection d, bool force = false) {
        return Platform::WaitFor(p.GetPictureAsync(d, force, Core::Enums::NetworkConstraint::Default));
    }
    int Events(const char* name) {
        std::lock_guard lock(mutex_);
        return int(events_seen_.count(QLatin1String(name)));
    }
    QStringList events_seen_;
    // Declared after the list so that it is destroyed first: members go in reverse order, and the
    // handler must not write to a list that is gone.
    Platform::Event<const Core::TelemetryEventArgs&>::Subscription events_;
};

} // namespace

// Each step back raises the index by one, from 0 to 7. The two availability flags change only as
// hints to the caller, as the eighth step shows.
TEST_F(BingPictureProviderTest, SevenStepsBackFlipTheFlagsAndOnlyTheNewestDayIsStored) {
    Serve(Answer());
    BingPictureProvider provider;
    EXPECT_TRUE(provider.IsPreviousPictureAvailable());
    EXPECT_FALSE(provider.IsNextPictureAvailable());
    for (int step = 1; step <= 7; ++step) ASSERT_NE(Get(provider, PictureProviderDirection::Previous), nullptr) << step;
    EXPECT_EQ(provider.CacheIndex(), 7);
    EXPECT_FALSE(provider.IsPreviousPictureAvailable());
    EXPECT_TRUE(provider.IsNextPictureAvailable());
    // Earlier days are only read: nothing downloaded, nothing stored.
    EXPECT_TRUE(ArchiveRequests().empty());
    // Only the picture of the current day goes into the settings, so browsing must not replace
    // what is stored there.
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    const auto requests = server_.RequestsTo("/HPImageArchive.aspx");
    ASSERT_EQ(requests.size(), 7u);
    // The last of the seven requests carries idx=7, so the index goes into the query unchanged.
    EXPECT_EQ(requests.back().query, "format=js&idx=7&n=1&mkt=en-US&mbl=1");

    Get(provider, PictureProviderDirection::Previous); // index 8 is asked all the same
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").back().query, "format=js&idx=8&n=1&mkt=en-US&mbl=1");
}

TEST_F(BingPictureProviderTest, ANewPictureIsDownloadedStoredAndAnotherEndDateCountsAsNew) {
    Serve(Answer());
    BingPictureProvider first;
    const auto picture = Get(first, PictureProviderDirection::Current);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Imaging::Pictures::BingPicture>(picture)->Market(), QStringLiteral("en-US"));
    ASSERT_NE(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(QDir(Folder("Bing")).filePath(picture->FileName())));
    const std::size_t downloads = ArchiveRequests().size();
    // Puts an unrelated file into the picture folder, to be removed by the clean-up that follows a
    // successful store.
    QFile stray(QDir(Folder("Bing")).filePath(QStringLiteral("old.jpg")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    Json later = Answer();
    // Only the end date differs from the first answer. The file name stays the same, so a
    // comparison by name alone would miss the new picture.
    later["images"][0]["enddate"] = "20240317";
    Serve(later);
    clock_->Set(QDateTime(QDate(2024, 3, 17), QTime(8, 0), Qt::UTC)); // the stored one has run out
    // A second provider has no memory of the first call and has to work from the stored settings.
    BingPictureProvider second;
    const auto again = Get(second, PictureProviderDirection::Current);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(ArchiveRequests().size(), downloads); // downloaded again
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage()->ExpireDate(), again->ExpireDate());
    EXPECT_FALSE(stray.exists()); // the clean-up followed the store
    EXPECT_TRUE(QFileInfo::exists(QDir(Folder("Bing")).filePath(again->FileName())));
}

TEST_F(BingPictureProviderTest, AFailedDownloadStoresNothing) {
    Serve(Answer());
    // Replaces the good response from SetUp. The smaller sizes below must fail too, or the
    // provider could fall back to one of them and still return a picture.
    Archive(k1080, FixtureResponse::Status(404));
    for (const QString& name :
         {QStringLiteral("OHR.Name_EN-US123_1366x768.jpg"), QStringLiteral("OHR.Name_EN-US123_1280x720.jpg")})
        Archive(name, FixtureResponse::Status(404));
    BingPictureProvider provider;
    // The call is forced and nothing was stored before, so there is no older picture to serve and
    // the result is null.
    EXPECT_EQ(Get(provider, PictureProviderDirection::Current, true), nullptr);
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
}

TEST_F(BingPictureProviderTest, AnswersThatMisbehaveAreReportedAndStoreNothing) {
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray type;
    };
    // Each spoiled answer starts from the good one and changes a single thing, so a failure points
    // at that change. The last case is no JSON at all.
    Json empty = Answer();
    empty["images"] = Json::array();
    Json missing = Answer();
    missing.erase("images");
    Json wrongMember = Answer();
    // A number where text is expected: the document parses, but the picture cannot be built from
    // it.
    wrongMember["images"][0]["title"] = 42;
    Json notAnArray = Answer();
    notAnArray["images"] = "none";
    const Case cases[] = {
        {"empty images", QByteArray::fromStdString(empty.dump()), "application/json"},
        {"missing images", QByteArray::fromStdString(missing.dump()), "application/json"},
        {"member of the wrong type", QByteArray::fromStdString(wrongMember.dump()), "application/json"},
        {"images no array", QByteArray::fromStdString(notAnArray.dump()), "application/json"},
        {"HTML error page", "<html><body>Service unavailable</body></html>", "text/html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Bytes(c.body, c.type));
        // Reports pile up over the loop, so each case is measured against the count before it and
        // must add exactly one.
        const std::size_t before = Reports().size();
        BingPictureProvider provider;
        EXPECT_EQ(Get(provider, PictureProviderDirection::Current), nullptr);
        EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), before + 1);
        // Either code is accepted, because the cases fail at different stages of reading the
        // answer.
        EXPECT_TRUE(reports.back() == QStringLiteral("Exception_BPR001") ||
                    reports.back() == QStringLiteral("Exception_BPR002"))
            << reports.back().toStdString();
    }
    // None of the spoiled answers may get as far as a picture download.
    EXPECT_TRUE(ArchiveRequests().empty());
}

// Run by the test below in a child whose user-interface language is French,
// with German as the program's culture, so the two culture names differ.
TEST_F(BingPictureProviderTest, DISABLED_AnotherMarketIsAnnouncedOnceAndTheRequestsMarketKept) {
    // This changes the program's culture and leaves the user-interface language, which comes from
    // the environment of the child process. The event reports both, so they must differ here to be
    // told apart.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Json answer = Answer();
    // The request goes out for en-US, so an answer for en-WW counts as a redirected market.
    answer["market"]["mkt"] = "en-WW";
    Serve(answer);
    BingPictureProvider provider;
    const auto picture = Get(provider, PictureProviderDirection::Current);
    ASSERT_NE(picture, nullptr);
    // The picture keeps the market that was asked for, not the one in the answer.
    EXPECT_EQ(std::dynamic_pointer_cast<Imaging::Pictures::BingPicture>(picture)->Market(), QStringLiteral("en-US"));
    // The next current request finds the stored picture valid: no new request.
    BingPictureProvider next;
    // On the morning of 15 March the stored picture has not yet run out, so the second provider
    // can serve it without a request.
    clock_->Set(QDateTime(QDate(2024, 3, 15), QTime(9, 0), Qt::UTC));
    const std::size_t asked = server_.RequestsTo("/HPImageArchive.aspx").size();
    EXPECT_NE(Get(next, PictureProviderDirection::Current), nullptr);
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), asked);

    // Two providers have delivered the picture by now, but only the first one read an answer, so
    // one event is expected.
    ASSERT_EQ(Events("UnsupportedBingMarket"), 1);
    const auto sent = SentEvents("UnsupportedBingMarket", 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::map<std::string, std::string> expected{
        {"RequestMarket", "en-US"},       {"ResponseMarket", "en-WW"},        {"RedirectMarket", "en-US_en-WW"},
        {"CurrentCulture.Name", "de-DE"}, {"CurrentUICulture.Name", "fr-FR"},
    };
    // Looks up the five expected properties by key, so others may be present; the loop after it
    // makes sure that no metric is among them.
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(sent[0].count(key)) << key;
        EXPECT_EQ(sent[0].at(key), value) << key;
    }
    for (const auto& [key, value] : sent[0]) EXPECT_FALSE(QString::fromStdString(key).startsWith("Metric.")) << key;
}

TEST(BingMarketEvent, AnotherMarketIsAnnouncedOnceWithItsFiveProperties) {
    const auto child = RunTestInLocale(
        QStringLiteral("fr_FR.UTF-8"),
        QStringLiteral("BingPictureProviderTest.DISABLED_AnotherMarketIsAnnouncedOnceAndTheRequestsMarketKept"));
    ASSERT_TRUE(child.finished);
    // A filter that matches nothing also ends without an error, but then reports 0 tests. The text
    // proves that the disabled test really ran and passed.
    EXPECT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

TEST_F(BingPictureProviderTest, InChinaAFailedAvailabilityTestMovesToTheChinaHost) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The move to the China host depends on this, so a locale that is not recognised should stop
    // the test here and not show up as wrong counts later.
    ASSERT_TRUE(Core::Device::IsInChina());
    HttpFixtureServer china;
    MapChinaHostTo(china);
    const auto ok = FixtureResponse::Json(QByteArray::fromStdString(Answer().dump()));
    struct Case {
        const char* why;
        FixtureResponse home;
        FixtureResponse china;
        bool available;
        std::optional<QString> response;
        std::size_t homeAsked, chinaAsked; // by one test
        const char* host;                  // where the process asks afterwards
    };
    // The counts show what is tried again: 503, 404 and 304 lead to three requests to the same
    // host, a redirect to one. In the second case the default host is asked three times and the
    // China host once, which makes four requests in all.
    const Case cases[] = {
        {"the default host answers", ok, FixtureResponse::Status(500), true, "Ok", 1, 0, "www.bing.com"},
        {"the China host answers", FixtureResponse::Status(503), ok, true, "Ok", 3, 1, "cn.bing.com"},
        {"both fail", FixtureResponse::Status(503), FixtureResponse::Status(404), false, "NotFound", 3, 3,
         "cn.bing.com"},
        {"a redirect, then not modified", FixtureResponse::Redirect("https://elsewhere.example/"),
         FixtureResponse::Status(304), false, "NotModified", 1, 3, "cn.bing.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        server_.Route("GET", "/HPImageArchive.aspx", c.home);
        china.Route("GET", "/HPImageArchive.aspx", c.china);
        // The host stays switched after a failed case. Without the reset the next test would start
        // at the China host, and the default server would count 0 requests. The request lists are
        // cleared because the expected counts are for a single test.
        const auto fresh = [&] {
            BingPictureProvider::SetHost(BingPictureProvider::DefaultHost());
            server_.ClearRequests();
            china.ClearRequests();
        };

        fresh();
        BingPictureProvider provider;
        EXPECT_EQ(Platform::WaitFor(provider.CheckAvailabilityAsync()), c.available);
        EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), c.homeAsked);
        EXPECT_EQ(china.RequestsTo("/HPImageArchive.aspx").size(), c.chinaAsked);
        EXPECT_EQ(BingPictureProvider::Host(), QLatin1String(c.host));

        // The diagnostic call runs the test anew, so it needs the same start as the first one to
        // give the same counts.
        fresh();
        const auto data = Platform::WaitFor(provider.GetDiagnosticDataAsync());
        ASSERT_EQ(data.keys(), (std::vector<QString>{"Endpoint", "Response"}));
        // The value is an optional inside an optional: the outer one is empty for a key that is
        // absent, the inner one for a key without content. This folds both into one, and the key
        // list was checked just before.
        EXPECT_EQ(data.value(QStringLiteral("Response")).value_or(std::nullopt), c.response);
        // The endpoint names the host that gave the answer.
        const QUrl endpoint(data.value(QStringLiteral("Endpoint")).value_or(std::nullopt).value_or(QString()));
        EXPECT_EQ(endpoint.host(), QLatin1String(c.host));
        EXPECT_EQ(endpoint.query(), "format=js&idx=0&n=1&mkt=en-US&mbl=1");
        EXPECT_EQ(china.RequestsTo("/HPImageArchive.aspx").size(), c.chinaAsked);
    }
    // A test never stores or downloads a picture.
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    // The availability test reads the archive answer and must stop there, even when the answer
    // names a picture.
    EXPECT_TRUE(ArchiveRequests().empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BingPictureProviderTest, InChinaOfflineTheTestHasNoResponseButAnEndpoint) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(Core::Device::IsInChina());
    NetworkManagerMock network(*bus_); // starts offline
    BingPictureProvider provider;
    EXPECT_FALSE(Platform::WaitFor(provider.CheckAvailabilityAsync()));
    const auto data = Platform::WaitFor(provider.GetDiagnosticDataAsync());
    EXPECT_EQ(data.value(QStringLiteral("Response")).value_or(std::nullopt), std::nullopt);
    // Only the end of the address is compared, since the host is not the point here. The endpoint
    // is given even though nothing was sent.
    EXPECT_TRUE(data.value(QStringLiteral("Endpoint"))
                    .value_or(std::nullopt)
                    .value_or(QString())
                    .endsWith(QLatin1String("/HPImageArchive.aspx?format=js&idx=0&n=1&mkt=en-US&mbl=1")));
    // Offline, the provider gives up before it sends anything, so there are no tries to count.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(BingPictureProviderTest, InChinaOneTryOnTheDefaultHostThenThreeOnTheChinaHost) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(Core::Device::IsInChina());
    HttpFixtureServer china;
    china.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(503));
    // Both hosts fail in the same way, so the different request counts can only come from how the
    // provider treats each host.
    server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(503));
    MapChinaHostTo(china);
    BingPictureProvider provider;
    EXPECT_EQ(Get(provider, PictureProviderDirection::Current), nullptr);
    // A picture request tries the default host once before it moves on, while the availability
    // test above asks it three times.
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), 1u);
    EXPECT_EQ(china.RequestsTo("/HPImageArchive.aspx").size(), 3u);
    // The switch stays in force even though the China host failed as well.
    EXPECT_EQ(BingPictureProvider::Host(), BingPictureProvider::ChinaHost());
    EXPECT_EQ(Reports().back(), QStringLiteral("Exception_BPR002"));
}

TEST_F(BingPictureProviderTest, OfflineTheStoredPictureServesEvenExpiredAndOtherDaysGiveNone) {
    Serve(Answer());
    {
        // Stores a picture while there is still a connection. The block ends this provider, so the
        // one below can have the picture only from the settings.
        BingPictureProvider online;
        ASSERT_NE(Get(online, PictureProviderDirection::Current), nullptr);
    }
    const auto stored = Data::Settings::BingSettingsContainer()->CurrentImage();
    ASSERT_NE(stored, nullptr);
    const std::size_t asked = server_.RequestsTo("/HPImageArchive.aspx").size();
    // Must come after the download above, because creating the mock cuts the connection.
    NetworkManagerMock network(*bus_);                                // starts offline
    clock_->Set(QDateTime(QDate(2024, 4, 20), QTime(8, 0), Qt::UTC)); // long expired
    ASSERT_TRUE(stored->IsExpired());

    BingPictureProvider provider;
    const auto offline = Get(provider, PictureProviderDirection::Current);
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->FileName(), stored->FileName());
    // Two steps back bring the index to 2. The first step forward gives 1, which has no stored
    // picture, and the second gives 0, where the stored one is served again. The index therefore
    // moves even when a step returns nothing.
    EXPECT_EQ(Get(provider, PictureProviderDirection::Previous), nullptr);
    EXPECT_EQ(Get(provider, PictureProviderDirection::Previous), nullptr);
    EXPECT_EQ(Get(provider, PictureProviderDirection::Next), nullptr); // day 1: not current
    EXPECT_NE(Get(provider, PictureProviderDirection::Next), nullptr); // day 0: the stored one again
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), asked);
}

// The current picture follows the user's metered and cellular choices: a
// refused connection asks nothing at all, not the answer and then no picture.
TEST_F(BingPictureProviderTest, TheCurrentPictureKeepsTheUsersMeteredAndCellularRules) {
    Data::Startup::Initialize(); // the user's network choices reach the device
    Serve(Answer());
    NetworkManagerMock nm(*bus_);
    auto* network = Data::Settings::NetworkSettingsContainer();
    struct Case {
        const char* name;
        std::function<void()> connect;
        bool meteredRefused, cellularRefused;
        bool asks;
    };
    // Each row isolates one rule. The wired row refuses both kinds and still asks, the metered
    // Wi-Fi row with cellular refused shows that Wi-Fi is not taken for cellular, and the cellular
    // rows are not metered, so the metered choice cannot decide them.
    const Case cases[] = {
        {"wired, metered refused", [&] { nm.Wired(); }, true, true, true},
        {"metered Wi-Fi, metered allowed", [&] { nm.WiFi("Phone", 40, NetworkManagerMock::MeteredYes); }, false, true,
         true},
        {"metered Wi-Fi, metered refused", [&] { nm.WiFi("Phone", 40, NetworkManagerMock::MeteredYes); }, true, false,
         false},
        {"cellular, cellular refused", [&] { nm.Cellular(NetworkManagerMock::MeteredNo); }, false, true, false},
        {"cellular, both allowed", [&] { nm.Cellular(NetworkManagerMock::MeteredNo); }, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.connect();
        // The new state reaches the device over the bus a little later. Asking before it arrives
        // would test the previous connection.
        ASSERT_TRUE(WaitUntil([] {
            return Core::Device::NetworkConnectivityLevel() ==
                   Platform::Network::NetworkConnectivityLevel::InternetAccess;
        }));
        network->SetDoNotUseMeteredConnection(c.meteredRefused);
        network->SetDoNotUseCellularConnection(c.cellularRefused);
        // A picture left from an earlier row would be valid and be served without a request, which
        // would spoil the counts.
        Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
        server_.ClearRequests();
        BingPictureProvider provider;
        const auto picture = Platform::WaitFor(provider.GetCurrentPictureAsync());
        EXPECT_EQ(picture != nullptr, c.asks);
        EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), c.asks ? 1u : 0u);
        // One archive request and one download when allowed, and neither when refused.
        EXPECT_EQ(ArchiveRequests().size(), c.asks ? 1u : 0u);
        // Going offline and waiting for it makes sure that the wait in the next row is met by the
        // new connection and not by the old one.
        nm.Offline();
        ASSERT_TRUE(WaitUntil([] {
            return Core::Device::NetworkConnectivityLevel() == Platform::Network::NetworkConnectivityLevel::None;
        }));
    }
}

// A forced refresh whose download gives no file keeps serving the stored
// picture, both while it is valid and when the answer names it again.
TEST_F(BingPictureProviderTest, AForcedRefreshWithoutAFileServesTheStoredPicture) {
    Serve(Answer());
    // Noon on 15 March lies before the end of the picture, so the first forced refresh below meets
    // a valid one.
    clock_->Set(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC)); // the picture is valid
    {
        BingPictureProvider first;
        ASSERT_NE(Get(first, PictureProviderDirection::Current), nullptr);
    }
    const auto stored = Data::Settings::BingSettingsContainer()->CurrentImage();
    ASSERT_NE(stored, nullptr);
    // From here on no size can be downloaded, while the file from the first download is still in
    // the folder.
    Archive(k1080, FixtureResponse::Status(404));
    for (const QString& name :
         {QStringLiteral("OHR.Name_EN-US123_1366x768.jpg"), QStringLiteral("OHR.Name_EN-US123_1280x720.jpg")})
        Archive(name, FixtureResponse::Status(404));

    int assigned = 0;
    // Subscribed after the first store, so that one is not counted.
    auto changing = Data::SettingsEvents::PictureChanging().Subscribe([&](const auto&) { ++assigned; });
    {
        BingPictureProvider valid;
        const auto served = Get(valid, PictureProviderDirection::Current, true);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->FileName(), stored->FileName());
        EXPECT_EQ(assigned, 1) << "a valid picture is stored again";
        // The single request is the one made by the first provider. A forced refresh of a valid
        // picture retries the file and does not ask for the answer again.
        EXPECT_TRUE(server_.RequestsTo("/HPImageArchive.aspx").size() == 1u) << "no answer asked for";
    }
    // Expired: the answer names the same picture with the same end date.
    clock_->Set(QDateTime(QDate(2024, 3, 16), QTime(8, 0), Qt::UTC));
    // Guards the second half: if the picture were still valid, the expired path would not be
    // tested.
    ASSERT_TRUE(stored->IsExpired());
    {
        BingPictureProvider again;
        const auto served = Get(again, PictureProviderDirection::Current, true);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->FileName(), stored->FileName());
        // The expired picture makes the provider ask once more, which gives 2 with the first
        // request. The count of assignments stays at 1, since the answer has the same name and end
        // date.
        EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), 2u);
        EXPECT_EQ(assigned, 1) << "the same picture after the answer is not stored again";
    }
    ASSERT_NE(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);
    EXPECT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage()->FileName(), stored->FileName());
    // The clean-up must not remove the file that is still being served.
    EXPECT_TRUE(QFileInfo::exists(QDir(Folder("Bing")).filePath(stored->FileName()))) << "the old file stays";
}
