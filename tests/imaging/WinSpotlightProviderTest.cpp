/*
 * Runs the Spotlight provider against a local HTTP server that stands in for the placement service
 * and the content network. A test scripts the answers, asks a provider for a picture, and then
 * compares the recorded requests, the current picture in the settings, the store of used
 * identifiers and the reports. Settings and store outlive a provider object, so a second provider
 * continues where an earlier one stopped. The clock and the delays can be replaced, which lets
 * expiry and waiting for the lock be tested without real time. Culture choice, address building
 * and parsing are called directly, without a download.
 */
#include <QLocale>
#include <QUrlQuery>
#include <condition_variable>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <thread>

#include "OnlinePictureSupport.h"
#include "imaging/Startup.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/pictures/WinSpotlightPicture.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"

#include "core/Device/Device.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Settings.h"
#include "data/WinSpotlightProviderDataContainer.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::Json;
using Brightmere::Test::SpotlightAnswer;
using Brightmere::Test::SpotlightItem;
using Imaging::Providers::WinSpotlightPictureProvider;

namespace {

const QByteArray kPlacementPath = "/v3/Delivery/Placement";
// An answer with an error entry and no "items". Parsing takes it as zero pictures and not as a
// failure.
const QByteArray kNoAd =
    R"({"batchrsp":{"ver":"1.0","errors":[{"code":2000,"msg":"No ad available. No additional information"}]}})";

// The placement service, the archive and the content network on the loopback server.
class SpotlightProviderTest : public Brightmere::Test::OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        // Each entry maps a real origin to a local address, with ";" between entries. One arg()
        // call fills both places, because it replaces each occurrence of %1.
        qputenv("BRIGHTMERE_HOST_MAP",
                QStringLiteral("https://arc.msn.com=%1;https://img-prod-cms-rt-microsoft-com.akamaized.net=%1")
                    .arg(server_.BaseUrl())
                    .toUtf8());
    }
    // Matches by path only. The query, with its placement id and culture, is read from the
    // recorded request where a test needs it.
    std::vector<Brightmere::Test::RecordedRequest> Placements() const { return server_.RequestsTo(kPlacementPath); }
};

// The provider with the cache clean-up counted instead of run.
class CountingProvider : public WinSpotlightPictureProvider {
public:
    // Counting instead of cleaning keeps the files in place for the tests to inspect. The
    // co_return is needed to make the body a coroutine; without it the function would return no
    // task.
    QCoro::Task<> CleanCacheAsync(Data::Pictures::PictureType) override {
        ++cleans;
        co_return;
    }
    int cleans = 0;
};

// Scripted placement answers, served by the content network's assets.
class SpotlightRoadTest : public SpotlightProviderTest {
protected:
    void SetUp() override {
        SpotlightProviderTest::SetUp();
        // Fixes the format, so the file names in these tests carry 1920x1080 unless a test changes
        // the size.
        Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1920, 1080));
        asset_ = Jpeg(1920, 1080);
    }
    // A placement item with its own identifiers, its asset served.
    Json Item(const std::string& id) { return Brightmere::Test::ServedSpotlightItem(server_, id, asset_); }
    // Landscape first, then portrait with a "P" added, the order a picture has on a landscape
    // display.
    static QStringList Ids(const std::string& id) {
        return {QString::fromStdString(id), QString::fromStdString(id) + "P"};
    }
    // The last answer repeats once the list is used up. One scripted answer is therefore enough
    // for a test that makes twenty requests.
    void Serve(std::vector<FixtureResponse> answers) {
        server_.RouteSequence("GET", kPlacementPath, std::move(answers));
    }
    static FixtureResponse Placement(const Json& answer) {
        return FixtureResponse::Json(QByteArray::fromStdString(answer.dump()));
    }
    // Tells picture downloads from placement requests by the path, so a test can show that nothing
    // was downloaded.
    std::size_t AssetRequests() const {
        std::size_t n = 0;
        for (const auto& r : server_.Requests()) n += r.path.startsWith("/cms/") ? 1 : 0;
        return n;
    }
    // Opens the store, writes and disposes of it in one go, so that it is not left open while a
    // provider runs.
    static void MarkUsed(const QStringList& ids) {
        auto store = Data::DataContainers::WinSpotlightProviderDataContainer::Create();
        Platform::WaitFor(store->AddUsedPicturesAsync(ids));
        store->Dispose();
    }
    static bool IsUsed(const QStringList& ids) {
        auto store = Data::DataContainers::WinSpotlightProviderDataContainer::Create();
        const bool used = Platform::WaitFor(store->IsPicturesAlreadyUsedAsync(ids));
        store->Dispose();
        return used;
    }
    // Null when there is no current picture or when it is of another kind; the cast covers both.
    static std::shared_ptr<Imaging::Pictures::WinSpotlightPicture> Current() {
        return std::dynamic_pointer_cast<Imaging::Pictures::WinSpotlightPicture>(
            Data::Settings::WinSpotlightSettingsContainer()->CurrentImage());
    }
    std::shared_ptr<Data::Pictures::IPicture> Get(CountingProvider& provider,
                                                  Data::Pictures::PictureProviderDirection d, bool force = false) {
        return Platform::WaitFor(provider.GetPictureAsync(d, force, Core::Enums::NetworkConstraint::Default));
    }
    QByteArray asset_;
};

// One entry of a diagnostic group; none when absent or without value.
std::optional<QString> Entry(const Core::DiagnosticGroup& group, const char* key) {
    // The lookup gives an optional of an optional: the key may be absent, or present without a
    // value. Both are flattened to an empty result.
    return group.value(QString::fromLatin1(key)).value_or(std::nullopt);
}

// Only the landscape address is replaced, so a failure can be traced to that one field.
Json WithAsset(const std::string& landscape) {
    return SpotlightItem([&](Json& p) { p["ad"]["image_fullscreen_001_landscape"]["u"] = landscape; });
}

} // namespace

TEST(SpotlightCulture, FirstTableEntryTheCultureBeginsWith) {
    struct Case {
        const char* content;
        const char* current;
        const char* expected;
    };
    const Case cases[] = {
        {"de-DE", "fr-FR", "DE-DE"},
        {"en-us", "de-DE", "EN-US"},     // ignoring case; the table's spelling comes back
        {"en-GB-oxendict", "", "EN-GB"}, // begins with the entry
        {"en", "fr-CA", "FR-CA"},        // too short: the current culture decides
        {"nl-NL", "pt-BR", "PT-BR"},
        {"nl-NL", "nl-BE", "EN-US"}, // neither matches: the first entry
        {"", "", "EN-US"},
        {"zh-Hans-CN", "ja-JP", "JA-JP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Both cultures are passed in, so the result does not depend on the machine's locale. The
        // rule is tried on the first culture and then on the second before the first table entry
        // is used.
        EXPECT_EQ(WinSpotlightPictureProvider::GetRegionalCultureName(c.content, c.current), c.expected);
    }
}

TEST(SpotlightPlacement, AddressUnderAnyCulture) {
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back.
    const QLocale previous;
    // A locale-aware conversion would write the id as 338.387, which is no longer the number the
    // service is to receive.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // groups digits with "."
    const QUrl address = WinSpotlightPictureProvider::PlacementAddress(338387, QStringLiteral("DE-DE"));
    // Restored before the comparison, so the other tests get their locale back whatever its
    // outcome.
    QLocale::setDefault(previous);
    EXPECT_EQ(address.toString(),
              "https://arc.msn.com/v3/Delivery/Placement?pid=338387&cdm=1&fmt=json&rafb=0&lc=DE-DE&pl=DE-DE"
              "&ctry=neutral");
}

TEST(SpotlightPlacement, DrawsEveryPlacementFromManyThreads) {
    const auto& ids = WinSpotlightPictureProvider::PlacementIds();
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{209562, 209567, 279978, 338387, 338380}));
    // One set for each thread, so the threads share only the draw itself. The sets are merged
    // after all threads have been joined.
    std::vector<std::set<int>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& seen : drawn)
        threads.emplace_back([&seen] {
            // Four threads make 2000 draws from five ids. If the draws are even, missing one of
            // them is practically impossible.
            for (int i = 0; i < 500; ++i) seen.insert(WinSpotlightPictureProvider::DrawPlacementId());
        });
    for (auto& t : threads) t.join();
    std::set<int> all;
    for (const auto& seen : drawn) all.insert(seen.begin(), seen.end());
    // Equality works both ways: each id turned up, and no other number did.
    EXPECT_EQ(all, std::set<int>(ids.begin(), ids.end()));
}

TEST_F(SpotlightProviderTest, ParseKeepsGoodItemsAndABadOneFailsTheAnswer) {
    const Json good = Fixture("spotlight_item.json");
    Json broken = good;
    broken["item"] = "{\"ad\": {not json";
    struct Case {
        const char* why;
        Json answer;
        std::size_t pictures; // none: the answer fails
        bool fails;
    };
    // Elements that are not objects are skipped, but an object with bad content fails the whole
    // answer, even with a good item beside it. A missing list of items is simply empty.
    const Case cases[] = {
        {"one item", SpotlightAnswer({good}), 1, false},
        {"no-ad answer", Json::parse(kNoAd.toStdString()), 0, false},
        {"no items", Json::parse(R"({"batchrsp":{"ver":"1.0"}})"), 0, false},
        {"element not an object", SpotlightAnswer({Json("text"), Json(3), good}), 1, false},
        {"broken item text", SpotlightAnswer({broken, good}), 0, true},
        {"asset walks up", SpotlightAnswer({WithAsset("https://h.example/%2E%2E/p.jpg"), good}), 0, true},
        {"asset not https", SpotlightAnswer({WithAsset("file:///etc/passwd/x")}), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Taken before the call and compared after it, so that reports from earlier rows do not
        // count.
        const auto before = Count(Reports(), "Exception_SPR002");
        if (c.fails) {
            // The rows fail for different reasons, so only the failure is pinned and not its type.
            EXPECT_ANY_THROW(WinSpotlightPictureProvider::Parse(c.answer, QSizeF(1920, 1080)));
        } else {
            const auto pictures = WinSpotlightPictureProvider::Parse(c.answer, QSizeF(1920, 1080));
            EXPECT_EQ(pictures.size(), c.pictures);
            if (!pictures.empty()) {
                // The good item is the last one in the row with stray elements, which is why the
                // end of the list is checked.
                EXPECT_EQ(pictures.back()->PictureIds(), QStringList({"RE1x2y3", "RE4p5q6"}));
            }
        }
        EXPECT_EQ(Count(Reports(), "Exception_SPR002"), before) << "the request reports, not the parsing";
    }
    // Parsing writes nothing anywhere.
    EXPECT_TRUE(FilesIn("WinSpotlight").isEmpty());
    // Without "batchrsp", or with a list at the top, the answer is malformed, unlike one that
    // merely has no items.
    EXPECT_THROW(WinSpotlightPictureProvider::Parse(Json::parse(R"({"items":[]})"), QSizeF(1920, 1080)),
                 Platform::FormatException);
    EXPECT_THROW(WinSpotlightPictureProvider::Parse(Json::array(), QSizeF(1920, 1080)), Platform::FormatException);
}

TEST_F(SpotlightProviderTest, AvailabilityAndDiagnosticDataFollowTheStatus) {
    struct Case {
        FixtureResponse answer;
        bool available;
        const char* response;
    };
    // Only a successful status counts as available, even when no ad is offered. The redirect is
    // not followed: its own status is what the data names.
    const Case cases[] = {
        {FixtureResponse::Json(kNoAd), true, "Ok"},
        {FixtureResponse::Redirect("https://elsewhere.example/"), false, "Found"},
        {FixtureResponse::Status(304), false, "NotModified"},
        {FixtureResponse::Status(404), false, "NotFound"},
        {FixtureResponse::Status(500), false, "InternalServerError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        // Routes and recorded requests are cleared for each row, so the requests seen below belong
        // to this row.
        server_.ClearRoutes();
        server_.ClearRequests();
        server_.Route("GET", kPlacementPath, c.answer);
        EXPECT_EQ(Platform::WaitFor(WinSpotlightPictureProvider::IsServiceAvailableAsync()), c.available);

        const auto data = Platform::WaitFor(WinSpotlightPictureProvider::GetDiagnosticDataAsync());
        EXPECT_EQ(data.keys(), (std::vector<QString>{"Endpoint", "Response"}));
        EXPECT_EQ(Entry(data, "Response"), std::optional<QString>(c.response));
        // The endpoint named is the one asked.
        const QUrl endpoint(Entry(data, "Endpoint").value_or(QString()));
        EXPECT_EQ(endpoint.host(), "arc.msn.com");
        // The availability test has already made requests of its own, so the last one recorded is
        // that of the diagnostic call. The placement id is drawn anew each time, and hence it is
        // compared with the endpoint named and not with a constant.
        const auto asked = Placements();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(QUrlQuery(QString::fromUtf8(asked.back().query)).queryItemValue("pid"),
                  QUrlQuery(endpoint).queryItemValue("pid"));
    }
}

TEST_F(SpotlightProviderTest, OfflineHasNoResponseButAnEndpoint) {
    // Must exist before the provider is asked, because the connection state is taken from it.
    Brightmere::Test::NetworkManagerMock nm(*bus_); // starts offline
    // The service would answer if it were asked. The empty request list at the end therefore shows
    // that the connection is looked at first.
    server_.Route("GET", kPlacementPath, FixtureResponse::Json(kNoAd));
    EXPECT_FALSE(Platform::WaitFor(WinSpotlightPictureProvider::IsServiceAvailableAsync()));
    const auto data = Platform::WaitFor(WinSpotlightPictureProvider::GetDiagnosticDataAsync());
    EXPECT_FALSE(Entry(data, "Response").has_value());
    EXPECT_TRUE(
        Entry(data, "Endpoint").value_or(QString()).startsWith("https://arc.msn.com/v3/Delivery/Placement?pid="));
    EXPECT_TRUE(Placements().empty());
}

TEST_F(SpotlightProviderTest, StartupGroupCarriesTheSpotlightData) {
    server_.Route("GET", kPlacementPath, FixtureResponse::Status(404));
    // Each source is a pair of a name and a function. The data is gathered only when that function
    // is called.
    const auto sources = Imaging::Startup::ProviderDiagnosticSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1].first, "Windows Spotlight");
    const auto group = Platform::WaitFor(sources[1].second());
    EXPECT_EQ(Entry(group, "Response"), std::optional<QString>("NotFound"));
}

using Data::Pictures::PictureProviderDirection;

TEST_F(SpotlightRoadTest, AllUsedPicturesAreForgottenOnceThenANewOneIsTaken) {
    const Json a = Item("REaaa");
    // Marks the only picture on offer as used before the first request, so each ordinary pass
    // comes back without a candidate.
    MarkUsed(Ids("REaaa"));
    Serve({Placement(SpotlightAnswer({a}))});
    CountingProvider provider;
    const auto picture = Get(provider, PictureProviderDirection::Current);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Placements().size(), 21u); // 20 passes, the reset, one more
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->PictureIds(), Ids("REaaa"));
    EXPECT_TRUE(QFile::exists(QDir(Folder("WinSpotlight")).filePath(picture->FileName())));
    // The reset removed the mark, so finding it here shows that taking the picture set it again.
    EXPECT_TRUE(IsUsed(Ids("REaaa")));
    EXPECT_EQ(provider.cleans, 0); // nothing was current before
}

TEST_F(SpotlightRoadTest, EmptyHandedAnswersEndTheRoadWithOneReport) {
    struct Case {
        const char* why;
        QByteArray answer;
        std::size_t requests;
    };
    // Twenty passes and no extra one: the store is reset only when the service offered pictures
    // that were all used.
    const Case cases[] = {
        {"no ad available", kNoAd, 20},
        {"no items", R"({"batchrsp":{"ver":"1.0"}})", 20},
        {"empty items", R"({"batchrsp":{"ver":"1.0","items":[]}})", 20},
    };
    // An identifier that none of the answers mention. It would vanish if the store were reset,
    // which makes it the witness for the check in the loop.
    MarkUsed(Ids("REkept"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        server_.ClearRequests();
        Serve({FixtureResponse::Json(c.answer)});
        const auto before = Count(Reports(), "Exception_SPR002");
        CountingProvider provider;
        EXPECT_FALSE(Get(provider, PictureProviderDirection::Current));
        EXPECT_EQ(Placements().size(), c.requests);
        // Twenty empty passes give one report in all. The difference is used because reports add
        // up over the rows.
        EXPECT_EQ(Count(Reports(), "Exception_SPR002") - before, 1);
        EXPECT_TRUE(IsUsed(Ids("REkept"))) << "the shown pictures are not forgotten for an empty service";
        EXPECT_FALSE(Current());
    }
}

TEST_F(SpotlightRoadTest, ANoAdAnswerIsAnEmptyPassAndTheNextPassTakesThePicture) {
    const Json a = Item("REaaa");
    // The first answer has no picture and the second has one. A failure on the first would have
    // ended the road and left a report.
    Serve({FixtureResponse::Json(kNoAd), Placement(SpotlightAnswer({a}))});
    CountingProvider provider;
    const auto picture = Get(provider, PictureProviderDirection::Current);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Placements().size(), 2u);
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->PictureIds(), Ids("REaaa"));
    EXPECT_EQ(Count(Reports(), "Exception_SPR002"), 0);
}

TEST_F(SpotlightRoadTest, ABrokenItemFailsTheRequestWithItsFourProperties) {
    Json broken = Item("REaaa");
    broken["item"] = "{\"ad\": {not json";
    // The good item comes first, so a reader that took pictures one by one would already have one
    // when it meets the broken item. The text is kept because the report must repeat it exactly.
    const std::string answer = SpotlightAnswer({Item("REbbb"), broken}).dump();
    Serve({FixtureResponse::Json(QByteArray::fromStdString(answer))});
    CountingProvider provider;
    // Force is set here so that the report shows "True".
    EXPECT_FALSE(Get(provider, PictureProviderDirection::Current, true));
    EXPECT_FALSE(Current()) << "no picture of the broken answer is taken";
    EXPECT_EQ(AssetRequests(), 0u);
    // A failed answer ends the road after one request, whereas empty answers are asked for again.
    ASSERT_EQ(Placements().size(), 1u);
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    const auto& report = sent.front();
    EXPECT_EQ(report.at("Code"), "SPR002");
    EXPECT_EQ(report.at("Direction"), "Current");
    EXPECT_EQ(report.at("Force"), "True");
    // Only the path is compared, since the placement id in the query is drawn at random.
    EXPECT_EQ(QUrl(QString::fromStdString(report.at("RequestUri"))).path(), QString::fromLatin1(kPlacementPath));
    EXPECT_EQ(report.at("JSON"), answer);
}

TEST_F(SpotlightRoadTest, DemandSourceErrorAsksOnceMoreInEnglish) {
    // The first request must not already be in English, or the change of culture would not be
    // visible.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray error =
        R"({"batchrsp":{"ver":"1.0","errors":[{"code":2040,"msg":"Demand source returns error"}]}})";
    const Json a = Item("REaaa");
    struct Case {
        const char* why;
        std::vector<FixtureResponse> answers;
        bool picture;
        std::size_t requests; // an error answer in "en-US" is an empty pass like any other
    };
    // When the error persists, 21 requests are the one in the first culture plus twenty empty
    // passes in "en-US".
    const Case cases[] = {
        {"then a picture", {FixtureResponse::Json(error), Placement(SpotlightAnswer({a}))}, true, 2},
        {"error again", {FixtureResponse::Json(error)}, false, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        server_.ClearRequests();
        // Removes the picture taken in the first row. It would still be valid, and the second row
        // is to end without one.
        Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(nullptr);
        Serve(c.answers);
        CountingProvider provider;
        EXPECT_EQ(bool(Get(provider, PictureProviderDirection::Current)), c.picture);
        const auto asked = Placements();
        ASSERT_EQ(asked.size(), c.requests);
        const QUrlQuery first(QString::fromUtf8(asked[0].query));
        const QUrlQuery second(QString::fromUtf8(asked[1].query));
        // The expected value comes from the same function that the provider uses without
        // arguments, so the test does not depend on the table's contents.
        EXPECT_EQ(first.queryItemValue("lc"), WinSpotlightPictureProvider::GetRegionalCultureName());
        EXPECT_EQ(second.queryItemValue("lc"), "en-US");
        EXPECT_EQ(second.queryItemValue("pl"), "en-US");
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(SpotlightRoadTest, PreviousOnAFreshInstanceBackDatesWithoutDownloading) {
    const Json a = Item("REaaa");
    const Json b = Item("REbbb");
    Serve({Placement(SpotlightAnswer({a}))});
    {
        // The inner scope ends this provider, so what the next one knows can only come from the
        // settings and the store.
        CountingProvider first;
        ASSERT_TRUE(Get(first, PictureProviderDirection::Current));
    }
    const auto stored = Current();
    ASSERT_TRUE(stored);
    server_.ClearRequests();
    Serve({Placement(SpotlightAnswer({b}))});

    CountingProvider provider;
    const auto earlier = Get(provider, PictureProviderDirection::Previous);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(std::dynamic_pointer_cast<Imaging::Pictures::WinSpotlightPicture>(earlier)->PictureIds(), Ids("REbbb"));
    // The end is the last second of the period, so one is added to get the full length: dates
    // 86399 seconds apart mean a period of 86400.
    const qint64 span = stored->CreateDate().secsTo(stored->ExpireDate()) + 1;
    // The earlier picture gets the period just before the stored one. It ends one second before
    // the stored one starts, so the two neither overlap nor leave a gap.
    EXPECT_EQ(earlier->CreateDate(), stored->CreateDate().addSecs(-span));
    EXPECT_EQ(earlier->ExpireDate(), earlier->CreateDate().addSecs(span - 1));
    // Going back only looks at a picture. Nothing is downloaded, the current picture stays, and
    // the new identifiers are not marked as used.
    EXPECT_EQ(AssetRequests(), 0u);
    EXPECT_EQ(Current()->PictureIds(), Ids("REaaa"));
    EXPECT_FALSE(IsUsed(Ids("REbbb")));
    EXPECT_EQ(provider.CacheIndex(), 1);
    EXPECT_TRUE(provider.IsPreviousPictureAvailable());
    EXPECT_TRUE(provider.IsNextPictureAvailable());
}

TEST_F(SpotlightRoadTest, TheSamePictureIsKnownByItsFileAndEndDate) {
    const Json a = Item("REaaa");
    Serve({Placement(SpotlightAnswer({a}))});
    // Empties the store of used pictures. Without this the picture taken before would count as
    // used and be passed over when the service offers it again.
    const auto forget = [] {
        Platform::WaitFor([]() -> QCoro::Task<> {
            auto store = Data::DataContainers::WinSpotlightProviderDataContainer::Create();
            auto reset = store->ResetAlreadyUsedPicturesAsync();
            co_await std::move(reset);
            store->Dispose();
        }());
    };
    {
        CountingProvider first;
        ASSERT_TRUE(Get(first, PictureProviderDirection::Current));
    }
    const auto stored = Current();
    ASSERT_TRUE(stored);
    // The number of downloads so far, against which the next two steps are measured.
    const std::size_t firstDownloads = AssetRequests();

    // Another optimal size with the same format: same file, same dates.
    forget();
    // 1920x1200 still leads to the 1920x1080 format, so the file name does not change.
    Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1920, 1200));
    {
        CountingProvider provider;
        const auto same = Get(provider, PictureProviderDirection::Current);
        ASSERT_TRUE(same);
        ASSERT_EQ(same->FileName(), stored->FileName());
        EXPECT_EQ(AssetRequests(), firstDownloads) << "the stored picture serves";
        EXPECT_EQ(provider.cleans, 0);
    }

    // Expired: the service offers the same picture, with dates counted from
    // now. The record is not kept with its old dates.
    forget();
    Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1920, 1080));
    // Moves the clock past the end of the stored picture, which therefore cannot serve any longer.
    clock_->Advance(std::chrono::hours(48));
    {
        CountingProvider provider;
        const auto again = Get(provider, PictureProviderDirection::Current);
        ASSERT_TRUE(again);
        EXPECT_GT(again->CreateDate(), stored->CreateDate());
        ASSERT_TRUE(Current());
        EXPECT_EQ(Current()->ExpireDate(), again->ExpireDate());
        EXPECT_GT(AssetRequests(), firstDownloads);
        // A picture was current before, so replacing it triggers the clean-up, even though its
        // identifiers are the same.
        EXPECT_EQ(provider.cleans, 1);
    }

    // A smaller optimal size names another file: downloaded again at that size.
    forget();
    Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1280, 720));
    // Counted again here, because the expired step above downloaded as well.
    const std::size_t before = AssetRequests();
    {
        CountingProvider provider;
        const auto resized = Get(provider, PictureProviderDirection::Current);
        ASSERT_TRUE(resized);
        EXPECT_NE(resized->FileName(), stored->FileName());
        EXPECT_TRUE(resized->FileName().contains(QStringLiteral("1280x720"))) << resized->FileName().toStdString();
        EXPECT_GT(AssetRequests(), before);
        EXPECT_TRUE(QFile::exists(QDir(Folder("WinSpotlight")).filePath(resized->FileName())));
        EXPECT_EQ(Current()->FileName(), resized->FileName());
    }
}

TEST_F(SpotlightRoadTest, OfflineServesTheStoredPictureForCurrentOnly) {
    const Json a = Item("REaaa");
    Serve({Placement(SpotlightAnswer({a}))});
    {
        CountingProvider first;
        ASSERT_TRUE(Get(first, PictureProviderDirection::Current));
    }
    clock_->Advance(std::chrono::hours(48)); // expired, still served
    server_.ClearRequests();
    // Created only now, since the first request above had to reach the service.
    Brightmere::Test::NetworkManagerMock nm(*bus_);
    CountingProvider provider;
    const auto current = Get(provider, PictureProviderDirection::Current);
    ASSERT_TRUE(current);
    EXPECT_EQ(std::dynamic_pointer_cast<Imaging::Pictures::WinSpotlightPicture>(current)->PictureIds(), Ids("REaaa"));
    // An earlier picture has to come from the service, so without a connection there is none.
    EXPECT_FALSE(Get(provider, PictureProviderDirection::Previous));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(SpotlightRoadTest, ANewPictureAfterAnotherCleansTheCache) {
    const Json a = Item("REaaa");
    const Json b = Item("REbbb");
    Serve({Placement(SpotlightAnswer({a}))});
    {
        CountingProvider first;
        ASSERT_TRUE(Get(first, PictureProviderDirection::Current));
        EXPECT_EQ(first.cleans, 0);
    }
    // The stored picture must have expired, or it would be served again without a request.
    clock_->Advance(std::chrono::hours(48));
    Serve({Placement(SpotlightAnswer({a, b}))}); // a is used now: b comes next
    CountingProvider provider;
    const auto picture = Get(provider, PictureProviderDirection::Current);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Current()->PictureIds(), Ids("REbbb"));
    EXPECT_EQ(provider.cleans, 1);
    // The first picture is still marked as used: an unused one was on offer, so the store was not
    // reset.
    EXPECT_TRUE(IsUsed(Ids("REaaa")));
    EXPECT_TRUE(IsUsed(Ids("REbbb")));
}

TEST_F(SpotlightProviderTest, FactoryMakesANewProviderOfTheType) {
    using Data::Enums::PersonalizationTarget;
    using Data::Pictures::PictureType;
    using Imaging::Pictures::PictureLoader;
    enum class Made { Bing, Spotlight, Local, NotImplemented, OutOfRange };
    struct Case {
        PictureType type;
        std::optional<PersonalizationTarget> target;
        Made made;
    };
    // The target decides only for the local kind, which has no provider without one. For the
    // out-of-range numbers, a target makes no difference.
    const Case cases[] = {
        {PictureType::Bing, std::nullopt, Made::Bing},
        {PictureType::WindowsSpotlight, std::nullopt, Made::Spotlight},
        {PictureType::WindowsSpotlight, PersonalizationTarget::Lockscreen, Made::Spotlight},
        {PictureType::Local, PersonalizationTarget::Lockscreen, Made::Local},
        {PictureType::Local, std::nullopt, Made::NotImplemented},
        {static_cast<PictureType>(3), std::nullopt, Made::OutOfRange},
        {static_cast<PictureType>(-1), PersonalizationTarget::Background, Made::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        switch (c.made) {
        case Made::NotImplemented:
            EXPECT_THROW(PictureLoader::GetProvider(c.type, c.target), Platform::NotImplementedException);
            // Inside the switch, continue moves on to the next row and skips the checks on a
            // created provider. A break would only leave the switch.
            continue;
        case Made::OutOfRange:
            EXPECT_THROW(PictureLoader::GetProvider(c.type, c.target), Platform::ArgumentOutOfRangeException);
            continue;
        default: break;
        }
        const auto first = PictureLoader::GetProvider(c.type, c.target);
        const auto second = PictureLoader::GetProvider(c.type, c.target);
        ASSERT_TRUE(first);
        // Two calls must give two objects, so one caller disposing of its provider does not affect
        // another.
        EXPECT_NE(first, second);
        EXPECT_EQ(first->PictureType(), c.type);
        // All three casts are compared for each row, so exactly one of them may succeed.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<Imaging::Providers::BingPictureProvider>(first)),
                  c.made == Made::Bing);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<WinSpotlightPictureProvider>(first)), c.made == Made::Spotlight);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<Imaging::Providers::LocalPictureProvider>(first)),
                  c.made == Made::Local);
        first->Dispose();
        second->Dispose();
    }
}

TEST_F(SpotlightProviderTest, ArchiveDiagnosticDataOutsideChinaTestOnce) {
    // Replaces the map set by the fixture, so that the archive's host now leads to the local
    // server.
    qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1").arg(server_.BaseUrl()).toUtf8());
    // The request count below holds only outside China, so the test stops if that does not apply.
    ASSERT_FALSE(Core::Device::IsInChina());
    server_.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Status(404));
    const auto sources = Imaging::Startup::ProviderDiagnosticSources();
    ASSERT_EQ(sources[0].first, "Bing");
    const auto group = Platform::WaitFor(sources[0].second());
    EXPECT_EQ(Entry(group, "Response"), std::optional<QString>("NotFound"));
    const QUrl endpoint(Entry(group, "Endpoint").value_or(QString()));
    EXPECT_EQ(endpoint.host(), "www.bing.com");
    EXPECT_EQ(QUrlQuery(endpoint).queryItemValue("idx"), "0");
    EXPECT_EQ(server_.RequestsTo("/HPImageArchive.aspx").size(), 3u) << "three attempts, no second test";
}

TEST_F(SpotlightRoadTest, TwoProvidersInOneProcessTakeTurnsOnTheLock) {
    const Json a = Item("REaaa");
    // The first placement answer is held back until the test lets it go. The
    // server thread shares the gate, so it may outlive this test's frame.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool arrived = false, letGo = false;
        void Release() {
            std::lock_guard lock(mutex);
            letGo = true;
            changed.notify_all();
        }
        bool Arrived() {
            std::lock_guard lock(mutex);
            return arrived;
        }
    };
    const auto gate = std::make_shared<Gate>();
    // The handler holds the gate by value, and its answer is built beforehand, so it touches
    // nothing on the test's stack.
    server_.RouteHandler("GET", kPlacementPath,
                         [gate, answer = Placement(SpotlightAnswer({a}))](const Brightmere::Test::RecordedRequest&) {
                             std::unique_lock lock(gate->mutex);
                             gate->arrived = true;
                             // The wait gives up the mutex, so the test can still ask whether the
                             // request has arrived. The flag stays set after a release, so a
                             // release that comes early is not lost and later requests pass
                             // straight through.
                             gate->changed.wait(lock, [&] { return gate->letGo; });
                             return answer;
                         });
    struct LetGo { // never leave the server thread waiting
        std::shared_ptr<Gate> gate;
        ~LetGo() { gate->Release(); }
    } letGoAtEnd{gate};
    // Suspends each delay until it is opened, which holds the second provider between two tries
    // for the lock. It is set before either request starts.
    auto delay = std::make_shared<Brightmere::Test::GatedDelay>();
    Platform::Delay::Set(delay);

    CountingProvider first;
    CountingProvider second;
    auto firstRequest = first.GetPictureAsync(PictureProviderDirection::Current, false, {});
    // The first request is now inside the service call and holds the lock. Only then may the
    // second start, or the order would be left to chance.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return gate->Arrived(); }));
    EXPECT_EQ(delay->Count(), 0u) << "the first took the free lock at once";

    auto secondRequest = second.GetPictureAsync(PictureProviderDirection::Current, false, {});
    // A suspended delay means that the second found the lock taken and is waiting to try again.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return delay->Suspended() > 0; }));
    EXPECT_FALSE(secondRequest.isReady());

    gate->Release();
    const auto taken = Platform::WaitFor(std::move(firstRequest));
    ASSERT_TRUE(taken);
    EXPECT_FALSE(secondRequest.isReady()) << "still waiting for its next try";
    delay->Open();
    const auto served = Platform::WaitFor(std::move(secondRequest));
    // The second went after the first had stored its picture, and found it valid.
    ASSERT_TRUE(served);
    EXPECT_EQ(std::dynamic_pointer_cast<Imaging::Pictures::WinSpotlightPicture>(served)->PictureIds(), Ids("REaaa"));
    // One request for two providers: the second was served from the stored picture.
    EXPECT_EQ(Placements().size(), 1u);
    EXPECT_EQ(Current()->PictureIds(), Ids("REaaa"));
    // Both gave their hold back: a third takes the lock at once.
    Core::Threading::SafeSemaphore third(1, 1, WinSpotlightPictureProvider::SemaphoreName);
    // A time-out of zero does not wait, so success means that the lock was free at that moment.
    EXPECT_TRUE(Platform::WaitFor(third.WaitOneAsync(0)));
    third.Release();
}

TEST_F(SpotlightRoadTest, AWaitThatTimesOutGoesOnAndGivesBackNothing) {
    const Json a = Item("REaaa");
    Serve({Placement(SpotlightAnswer({a}))});
    // Another holder keeps the lock for the whole request.
    Core::Threading::SafeSemaphore other(1, 1, WinSpotlightPictureProvider::SemaphoreName);
    // Taken before the provider starts and held throughout, so each of the provider's tries must
    // fail.
    ASSERT_TRUE(Platform::WaitFor(other.WaitOneAsync(0)));
    // Records the waits asked for instead of spending the time, so the full time-out passes at
    // once.
    auto delay = std::make_shared<Platform::FakeDelay>();
    Platform::Delay::Set(delay);

    CountingProvider provider;
    ASSERT_TRUE(Get(provider, PictureProviderDirection::Current)); // after its time-out
    const auto waits = delay->Waits();
    // Only the sum is pinned. The length of a single wait may change as long as all of them add up
    // to the time-out.
    EXPECT_EQ(std::accumulate(waits.begin(), waits.end(), std::chrono::milliseconds(0)),
              std::chrono::milliseconds(WinSpotlightPictureProvider::SemaphoreTimeoutMs));
    EXPECT_EQ(Current()->PictureIds(), Ids("REaaa"));
    // The road gave back nothing that was not its own: the other still holds.
    EXPECT_EQ(other.HeldCount(), 1);
    Core::Threading::SafeSemaphore third(1, 1, WinSpotlightPictureProvider::SemaphoreName);
    // The lock has one place. A release by the provider without a hold would have freed it, and
    // this try would succeed.
    EXPECT_FALSE(Platform::WaitFor(third.WaitOneAsync(0)));
    other.Release();
    // Once its true holder lets go, the lock can be taken again.
    EXPECT_TRUE(Platform::WaitFor(third.WaitOneAsync(0)));
    third.Release();
}
