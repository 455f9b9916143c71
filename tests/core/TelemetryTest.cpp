#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

#include "BuildConfig.h"
#include "core/Http/HttpDownloadException.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "tests/core/TelemetryTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Brightmere::Test::Json;
using Brightmere::Test::TelemetryTestBase;
using Core::Enums::ExceptionCode;
using Core::Enums::PrivacyMode;
using Core::Enums::TelemetrySource;
using Platform::Analytics::AnalyticsClient;
using Platform::Analytics::Service;
using Labels = std::multiset<std::string>;

namespace {
class TelemetryTest : public TelemetryTestBase {
protected:
    void StartAs(TelemetrySource source, const QString& name, PrivacyMode mode = PrivacyMode::Full) {
        Telemetry::SetPrivacyMode(mode);
        Telemetry::Initialize(source, name);
    }
};
} // namespace

TEST_F(TelemetryTest, ReportsOfABackgroundRunGoOutOneRequestEach) {
    Telemetry::Flush(); // nothing to flush before the initialization
    StartAs(TelemetrySource::BackgroundTask, "SlideshowBackgroundTask");

    Platform::IOException failure("disk gone");
    failure.GetData().set("Path", "/pictures/a.jpg");
    Telemetry::TrackException(failure, ExceptionCode::SRH001, "LoadAsync");
    StringProperties props{{"Status", "Ok"}};
    Metrics metrics{{"Duration", 1.5}};
    Telemetry::TrackEvent("SlideshowBackgroundTask.Run", &props, &metrics);
    Telemetry::Flush();

    EXPECT_EQ(Events(), (std::vector<QString>{"Exception_SRH001", "SlideshowBackgroundTask.Run"}));
    auto requests = server.RequestsTo("/logs");
    ASSERT_EQ(requests.size(), 2u);
    const QByteArray installId = AnalyticsClient::InstallId()->toString(QUuid::WithoutBraces).toUtf8();
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/logs?api-version=1.0.0");
        EXPECT_EQ(r.Header("App-Secret"), BuildConfig::AppSecret);
        EXPECT_EQ(r.Header("Install-ID"), installId);
        EXPECT_EQ(Json::parse(r.body.toStdString())["logs"].size(), 1u);
    }

    auto logs = Received();
    const Json* error = Find(logs, "error:SRH001");
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["type"], "handledError");
    EXPECT_EQ((*error)["exception"]["type"], "IOException");
    EXPECT_EQ((*error)["exception"]["message"], "disk gone");
    EXPECT_TRUE(error->contains("device"));
    Json expected = Json::object();
    expected["Scope"] = "LoadAsync";
    expected["Code"] = "SRH001";
    expected["Source-isPreLaunched"] = "BackgroundTask-False";
    expected["SourceName"] = "SlideshowBackgroundTask";
    expected["CountryCode"] = Platform::Locale::HomeRegionTwoLetter().toStdString();
    expected["Path"] = "/pictures/a.jpg";
    EXPECT_EQ((*error)["properties"], expected);

    const Json* run = Find(logs, "SlideshowBackgroundTask.Run");
    ASSERT_TRUE(run);
    EXPECT_EQ((*run)["properties"], Json::parse(R"({"Status":"Ok","Metric.Duration":"1.5"})"));
    EXPECT_TRUE(run->contains("timestamp"));
    EXPECT_EQ((*run)["device"]["carrierCountry"], Platform::Locale::HomeRegionTwoLetter().toStdString());
}

TEST_F(TelemetryTest, PrivacyModeGatesEveryKindOfReport) {
    StartAs(TelemetrySource::BackgroundTask, "T", PrivacyMode::Disabled);
    const Labels all{"E", "error:CAC001", "PageView", "UserAction.Cat", "HyperlinkClick"};
    const std::vector<QString> allEvents{"E", "Exception_CAC001", "PageView_About", "Cat_Open", "HyperlinkClick_x:y"};
    struct Case {
        const char* name;
        PrivacyMode mode;
        Labels sent;
        std::vector<QString> raised;
        bool servicesOn;
    };
    const Case cases[] = {
        {"Disabled sends nothing", PrivacyMode::Disabled, {}, {}, false},
        {"Basic sends failures only", PrivacyMode::Basic, {"error:CAC001"}, {"Exception_CAC001"}, true},
        {"Full sends everything", PrivacyMode::Full, all, allEvents, true},
        {"an unknown mode acts as Full", static_cast<PrivacyMode>(5), all, allEvents, true},
        {"back to Disabled", PrivacyMode::Disabled, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        Telemetry::SetPrivacyMode(c.mode);
        EXPECT_EQ(AnalyticsClient::IsEnabled(Service::Analytics), c.servicesOn);
        EXPECT_EQ(AnalyticsClient::IsEnabled(Service::Crashes), c.servicesOn);
        Telemetry::TrackEvent("E");
        Telemetry::TrackException(Platform::IOException("x"), ExceptionCode::CAC001);
        Telemetry::TrackPageView("About");
        Telemetry::TrackAction("Cat", "Open");
        Telemetry::TrackHyperlinkClick("x:y");
        Telemetry::Flush();
        EXPECT_EQ(ReceivedLabels(), c.sent);
        EXPECT_EQ(Events(), c.raised);
    }
}

TEST_F(TelemetryTest, FailureReportPropertiesFollowTheWriteRule) {
    StartAs(TelemetrySource::Application, "");
    struct Case {
        const char* name;
        StringProperties caller;
        QString scope;
        Platform::Exception::Data data;
        bool preLaunched;
        StringProperties expected; // besides "CountryCode"
    };
    const Case cases[] = {
        {"empty scope and source name are left out",
         {},
         "",
         {},
         false,
         {{"Code", "CAC001"}, {"Source-isPreLaunched", "Application-False"}}},
        {"blank scope is left out",
         {},
         "  ",
         {},
         true,
         {{"Code", "CAC001"}, {"Source-isPreLaunched", "Application-True"}}},
        {"the caller's Code is replaced, its other entries kept",
         {{"Code", "Mine"}, {"Extra", "1"}},
         "S",
         {},
         false,
         {{"Code", "CAC001"}, {"Extra", "1"}, {"Scope", "S"}, {"Source-isPreLaunched", "Application-False"}}},
        {"the failure's data has the last word",
         {},
         "",
         {{"Code", QVariant("X")}, {"Ok", QVariant(true)}},
         false,
         {{"Code", "X"}, {"Source-isPreLaunched", "Application-False"}, {"Ok", "True"}}},
        {"blank data keys are skipped, data that is none removes",
         {{"Extra", "1"}},
         "",
         {{"  ", QVariant("ignored")}, {"Extra", QVariant()}, {"Blank", QVariant("  ")}},
         false,
         {{"Code", "CAC001"}, {"Source-isPreLaunched", "Application-False"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Telemetry::SetIsPreLaunched(c.preLaunched);
        Platform::IOException failure("f");
        for (const auto& [k, v] : c.data) failure.GetData().set(k, v);
        StringProperties props = c.caller;
        Telemetry::TrackException(failure, ExceptionCode::CAC001, c.scope, &props);
        // The caller's dictionary is the one written into.
        EXPECT_EQ(props.value("CountryCode"), Platform::Locale::HomeRegionTwoLetter());
        props.remove("CountryCode");
        std::map<QString, QString> got(props.begin(), props.end());
        std::map<QString, QString> want(c.expected.begin(), c.expected.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(TelemetryTest, MetricsAreWrittenTheSameInEveryCulture) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StartAs(TelemetrySource::BackgroundTask, "T");
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {100, "100"},
        {123456789, "123456789"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1.5e300, "1.5E+300"},
        {0, "0"},
    };
    Metrics metrics;
    for (std::size_t i = 0; i < std::size(cases); ++i) metrics.insert(QString::number(i), cases[i].first);
    Telemetry::TrackEvent("M", nullptr, &metrics);
    Telemetry::Flush();
    auto logs = Received();
    ASSERT_EQ(logs.size(), 1u);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(logs[0]["properties"]["Metric." + std::to_string(i)], cases[i].second) << cases[i].first;
}

TEST_F(TelemetryTest, AFailingEventBecomesAFailureReport) {
    StartAs(TelemetrySource::BackgroundTask, "T");
    struct Case {
        const char* name;
        std::function<void()> report;
        std::vector<QString> raised;
        std::string code;
    };
    StringProperties clashing{{"Metric.A", "x"}};
    Metrics a{{"A", 1}};
    const Case cases[] = {
        {"a property and a metric with one key",
         [&] { Telemetry::TrackEvent("Dup", &clashing, &a); },
         {"Dup", "Exception_TLY001"},
         "error:TLY001"},
        {"a failing subscriber of an event",
         [] { Telemetry::TrackEvent("Boom"); },
         {"Boom", "Exception_TLY001"},
         "error:TLY001"},
        {"a failing subscriber of a link click",
         [] { Telemetry::TrackHyperlinkClick("Boom"); },
         {"HyperlinkClick_Boom", "Exception_TLY002"},
         "error:TLY002"},
        {"a failing subscriber of a page view",
         [] { Telemetry::TrackPageView("Boom"); },
         {"PageView_Boom", "Exception_TLY006"},
         "error:TLY006"},
    };
    auto thrower = Telemetry::CustomEventLogged().Subscribe([](const TelemetryEventArgs& e) {
        if (e.Name.endsWith("Boom")) throw Platform::InvalidOperationException("subscriber failed");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        c.report();
        Telemetry::Flush();
        EXPECT_EQ(Events(), c.raised);
        EXPECT_EQ(ReceivedLabels(), Labels{c.code});
    }
}

TEST_F(TelemetryTest, BlankReportsAreIgnored) {
    StartAs(TelemetrySource::BackgroundTask, "T");
    struct Case {
        const char* name;
        std::function<void()> report;
        Labels sent;
    };
    const Case cases[] = {
        {"blank event name", [] { Telemetry::TrackEvent("  "); }, {}},
        {"blank page", [] { Telemetry::TrackPageView(""); }, {}},
        {"blank link", [] { Telemetry::TrackHyperlinkClick(" "); }, {}},
        {"blank category and action", [] { Telemetry::TrackAction(" ", ""); }, {}},
        {"no failure", [] { Telemetry::TrackException(std::exception_ptr(), ExceptionCode::CAC001); }, {}},
        {"action without category", [] { Telemetry::TrackAction("", "Open"); }, {"UserAction."}},
        {"category without action", [] { Telemetry::TrackAction("Cat", ""); }, {"UserAction.Cat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        c.report();
        Telemetry::Flush();
        EXPECT_EQ(ReceivedLabels(), c.sent);
    }
    auto logs = Received();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["properties"]["Action"], "");
}

TEST_F(TelemetryTest, AReportBeforeInitializeStartsTheFacadeAsUnknown) {
    Telemetry::SetPrivacyMode(PrivacyMode::Full);
    Telemetry::TrackException(Platform::IOException("early"), ExceptionCode::CAC002);
    EXPECT_EQ(Telemetry::Source(), TelemetrySource::Unknown);
    Telemetry::Initialize(TelemetrySource::BackgroundTask, "Late"); // already initialized: returns at once
    EXPECT_EQ(Telemetry::Source(), TelemetrySource::Unknown);
    EXPECT_EQ(Telemetry::SourceName(), "");
    Telemetry::Flush(); // the direct transmitter: its request is waited for

    auto requests = server.RequestsTo("/logs");
    ASSERT_EQ(requests.size(), 1u);
    auto logs = Received();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["properties"]["Source-isPreLaunched"], "Unknown-False");
    EXPECT_FALSE(logs[0]["properties"].contains("SourceName"));
}

TEST_F(TelemetryTest, TheWindowProcessHandsReportsToTheClientQueue) {
    AnalyticsClient::SetIngestionEndpoint("");
    StartAs(TelemetrySource::Application, "");
    Telemetry::TrackEvent("W");
    Telemetry::TrackException(Platform::IOException("x"), ExceptionCode::CAC003);
    Telemetry::Flush();
    EXPECT_EQ(Queued(), 2); // in the queue, not sent by a request of their own
    EXPECT_TRUE(server.Requests().empty());

    AnalyticsClient::SetIngestionEndpoint(server.BaseUrl());
    AnalyticsClient::Flush();
    EXPECT_EQ(ReceivedLabels(), (Labels{"W", "error:CAC003"}));
    EXPECT_EQ(Queued(), 0);
}

TEST_F(TelemetryTest, AFailingServerLeavesReportsQueuedAndALaterFlushSendsThem) {
    Answer(503);
    StartAs(TelemetrySource::BackgroundTask, "T");
    Telemetry::TrackEvent("A");
    Telemetry::TrackException(Platform::IOException("x"), ExceptionCode::CAC003);
    Telemetry::Flush();
    EXPECT_EQ(Queued(), 2);
    EXPECT_GE(server.RequestsTo("/logs").size(), 2u); // each tried once on its own

    ClearAll();
    Answer(200);
    Telemetry::Flush();
    EXPECT_EQ(ReceivedLabels(), (Labels{"A", "error:CAC003"}));
    EXPECT_EQ(Queued(), 0);

    ClearAll();
    Telemetry::Flush();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TelemetryTest, DownloadFailuresOfABackgroundRunAreLeftOutWhereTheySayNothing) {
    StartAs(TelemetrySource::BackgroundTask, "T");
    using Platform::Http::HttpStatusCode;
    struct Case {
        const char* name;
        PrivacyMode mode;
        std::optional<int> status;
        bool internet;
        bool reported;
    };
    const Case cases[] = {
        {"not found, with internet", PrivacyMode::Full, 404, true, true},
        {"server error under Basic", PrivacyMode::Basic, 500, true, true},
        {"forbidden", PrivacyMode::Full, 403, true, false},
        {"temporary redirect", PrivacyMode::Full, 307, true, false},
        {"proxy authentication", PrivacyMode::Full, 407, true, false},
        {"no internet", PrivacyMode::Full, 404, false, false},
        {"no answer in a background run", PrivacyMode::Full, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        Telemetry::SetPrivacyMode(c.mode);
        Exceptions::HttpDownloadException failure("The request is not successfully");
        failure.SetHasInternetAccess(c.internet);
        failure.SetDownloadUri(QUrl("https://www.bing.com/HPImageArchive.aspx"));
        failure.SetAttempts(3);
        if (c.status) failure.SetStatusCode(static_cast<HttpStatusCode>(*c.status));
        Telemetry::TrackException(failure, ExceptionCode::CAC004);
        Telemetry::Flush();
        auto logs = Received();
        const Json* error = Find(logs, "error:CAC004");
        EXPECT_EQ(error != nullptr, c.reported);
        auto raised = Events();
        EXPECT_EQ(std::count(raised.begin(), raised.end(), "Exception_CAC004"), c.reported ? 1 : 0);
        if (!error) continue;
        EXPECT_EQ((*error)["exception"]["type"], "HttpDownloadException");
        EXPECT_EQ((*error)["properties"]["StatusCode"], Platform::Http::StatusName(*c.status).toStdString());
        EXPECT_EQ((*error)["properties"]["Attempts"], "3");
        EXPECT_EQ((*error)["properties"]["HasInternetAccess"], "True");
        EXPECT_EQ((*error)["properties"]["DownloadUri"], "https://www.bing.com/HPImageArchive.aspx");
        // The statistics are usage events: never under Basic.
        if (c.mode == PrivacyMode::Basic) {
            for (const auto& log : logs) EXPECT_EQ(log["type"], "handledError");
        }
    }
}

TEST_F(TelemetryTest, ADownloadFailureWithoutAnswerIsReportedByTheWindow) {
    StartAs(TelemetrySource::Application, "");
    Exceptions::HttpDownloadException failure("The server address or name could not be resolved");
    failure.SetHasInternetAccess(true);
    Telemetry::TrackException(failure, ExceptionCode::CAC004);
    AnalyticsClient::Flush();
    auto logs = Received();
    const Json* error = Find(logs, "error:CAC004");
    ASSERT_TRUE(error);
    EXPECT_FALSE((*error)["properties"].contains("StatusCode")); // empty text: left out
}

TEST_F(TelemetryTest, ReportsFromManyThreadsAtOnceAllArrive) {
    StartAs(TelemetrySource::BackgroundTask, "T");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                StringProperties p{{"N", QString::number(t * 100 + i)}};
                Telemetry::TrackEvent("Many", &p);
            }
        });
    for (auto& t : threads) t.join();
    Telemetry::Flush();
    std::set<std::string> numbers, ids;
    for (const auto& log : Received()) {
        numbers.insert(log["properties"]["N"].get<std::string>());
        ids.insert(log["id"].get<std::string>());
    }
    EXPECT_EQ(numbers.size(), 100u);
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(Events().size(), 100u);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(TelemetryTest, AFailedInitializationSendsNothingForTheRestOfTheProcess) {
    // The local folder cannot be made: the client's queue cannot be opened.
    QDir(Home().DataHome()).removeRecursively();
    QFile blocker(Home().DataHome());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    StartAs(TelemetrySource::BackgroundTask, "T");
    EXPECT_FALSE(AnalyticsClient::IsStarted());
    Telemetry::TrackException(Platform::IOException("x"), ExceptionCode::CAC001);
    QFile::remove(Home().DataHome());
    QDir().mkpath(Home().DataHome());
    Telemetry::Initialize(TelemetrySource::BackgroundTask, "Again");
    Telemetry::TrackException(Platform::IOException("y"), ExceptionCode::CAC001);
    Telemetry::Flush();
    EXPECT_FALSE(AnalyticsClient::IsStarted());
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(server.Requests().empty());
}
