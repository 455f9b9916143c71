// The client is one per process; each home stops it when it goes, and it is
// started again in the next one.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

#include "platform/Analytics/AnalyticsClient.h"
#include "platform/Paths.h"
#include "platform/Storage/NamedLock.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Analytics;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::HttpFixtureServer;
using Brightmere::Test::TempHomeTest;

namespace {
// Googletest builds a new fixture for each test, so each test has its own server and its own list
// of requests. The client is reached through static calls only, so StartClient points it at the
// current test's server each time.
class AnalyticsClientTest : public TempHomeTest {
protected:
    void StartClient(const QString& secret = "3f2b8c1e-0000-4000-8000-00000000abcd") {
        // Route and endpoint are set before Start, so whatever the client sends from its first
        // moment meets a server that answers.
        server_.Route("POST", "/logs", FixtureResponse::Json("{}"));
        AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
        AnalyticsClient::Start(secret, {Service::Analytics, Service::Crashes});
    }
    // Every record the server was sent, in order.
    std::vector<Json> Received() const {
        // Joins the "logs" arrays of all request bodies, so the result does not depend on how the
        // records were split: bodies holding [A, B] and [C] give A, B, C. Requests the server
        // refused are counted too.
        std::vector<Json> logs;
        for (const auto& r : server_.RequestsTo("/logs")) {
            Json body = Json::parse(r.body.toStdString());
            for (const auto& log : body["logs"]) logs.push_back(log);
        }
        return logs;
    }
    // Gives an event by its name and any other record as "error", so one list checks kind, number
    // and order together.
    static std::vector<std::string> Names(const std::vector<Json>& logs) {
        std::vector<std::string> out;
        for (const auto& l : logs) out.push_back(l["type"] == "event" ? l["name"].get<std::string>() : "error");
        return out;
    }
    // Opens the queue's file afresh, so the count is of what is stored there, not of what the
    // client holds in memory.
    int Queued() { return LogQueue(AnalyticsClient::QueuePath()).Count(); }
    void Answer(int status) {
        server_.ClearRoutes();
        server_.Route("POST", "/logs", FixtureResponse::Status(status));
    }

    HttpFixtureServer server_;
};
} // namespace

TEST_F(AnalyticsClientTest, QueuedRecordsReachTheServerWithSecretAndInstallId) {
    StartClient();
    AnalyticsClient::TrackEvent("Run", {{"Status", "Ok"}});
    AnalyticsClient::TrackError(IOException("disk gone"), {{"Code", "SRH001"}});
    AnalyticsClient::Flush();

    auto requests = server_.RequestsTo("/logs");
    // Without this check an empty list would skip the loop below and its header checks would pass
    // unseen.
    ASSERT_FALSE(requests.empty());
    // QUuid's default text form has braces; the header is compared with the bare 36 characters, 32
    // hex digits and 4 hyphens.
    const QString installId = AnalyticsClient::InstallId()->toString(QUuid::WithoutBraces);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(installId)
                    .hasMatch());
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.query, "api-version=1.0.0");
        EXPECT_EQ(r.Header("App-Secret"), "3f2b8c1e-0000-4000-8000-00000000abcd");
        EXPECT_EQ(r.Header("Install-ID"), installId.toUtf8());
        EXPECT_EQ(r.Header("Content-Type"), "application/json");
    }
    auto logs = Received();
    // An ASSERT, because the lines below index logs[0] and logs[1].
    ASSERT_EQ(Names(logs), (std::vector<std::string>{"Run", "error"}));
    EXPECT_EQ(logs[0]["properties"]["Status"], "Ok");
    EXPECT_TRUE(logs[0].contains("timestamp"));
    EXPECT_TRUE(logs[0].contains("device"));
    EXPECT_EQ(logs[1]["exception"]["type"], "IOException");
    EXPECT_EQ(logs[1]["exception"]["message"], "disk gone");
    EXPECT_EQ(logs[1]["properties"]["Code"], "SRH001");
    EXPECT_EQ(Queued(), 0);
    // The id is the one kept in the queue's file for every later run.
    EXPECT_EQ(LogQueue(AnalyticsClient::QueuePath()).InstallId(), *AnalyticsClient::InstallId());
}

TEST_F(AnalyticsClientTest, FailedUploadKeepsRecordsUntilALaterFlushSendsThemOnce) {
    StartClient();
    Answer(503);
    for (const char* name : {"A", "B", "C"}) AnalyticsClient::TrackEvent(name, {});
    AnalyticsClient::Flush();
    // Shows that an upload was tried; a client that sent nothing would also leave 3 records
    // queued.
    EXPECT_FALSE(server_.RequestsTo("/logs").empty());
    EXPECT_EQ(Queued(), 3);

    // The refused requests carried records too, and Received would count them again beside the
    // ones sent now.
    server_.ClearRequests();
    Answer(200);
    AnalyticsClient::Flush();
    auto logs = Received();
    EXPECT_EQ(Names(logs), (std::vector<std::string>{"A", "B", "C"}));
    // A set drops repeats, so three records give size 3 only if no two share an id.
    std::set<std::string> ids;
    for (const auto& l : logs) ids.insert(l["id"].get<std::string>());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(Queued(), 0);

    server_.ClearRequests();
    AnalyticsClient::Flush();
    EXPECT_TRUE(server_.Requests().empty()); // acknowledged records never go again
}

TEST_F(AnalyticsClientTest, WithoutEndpointRecordsAreKeptAndNothingIsSent) {
    StartClient();
    AnalyticsClient::SetIngestionEndpoint("");
    AnalyticsClient::TrackEvent("Kept", {});
    AnalyticsClient::TrackError(IOException("x"), {});
    AnalyticsClient::Flush();
    // The route from StartClient is still in place, so an empty list means the client did not
    // send.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(Queued(), 2);

    AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
    AnalyticsClient::Flush();
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"Kept", "error"}));
}

TEST_F(AnalyticsClientTest, SwitchingAServiceOffDropsItsRecordsAndIgnoresNewOnes) {
    StartClient();
    // Sending is held back so that both records are still in the queue when the service is
    // switched off.
    AnalyticsClient::SetIngestionEndpoint("");
    AnalyticsClient::TrackEvent("Before", {});
    AnalyticsClient::TrackError(IOException("x"), {});
    ASSERT_EQ(Queued(), 2);

    AnalyticsClient::SetEnabled(Service::Analytics, false);
    EXPECT_FALSE(AnalyticsClient::IsEnabled(Service::Analytics));
    EXPECT_TRUE(AnalyticsClient::IsEnabled(Service::Crashes));
    // From 2 to 1: the event is dropped and the error, which belongs to the other service, stays.
    EXPECT_EQ(Queued(), 1);
    AnalyticsClient::TrackEvent("WhileOff", {});
    EXPECT_EQ(Queued(), 1);

    AnalyticsClient::SetEnabled(Service::Analytics, true);
    AnalyticsClient::TrackEvent("After", {});
    AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
    AnalyticsClient::Flush();
    // Switching the service on again brings back neither "Before" nor "WhileOff".
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"error", "After"}));
}

TEST_F(AnalyticsClientTest, FlushOnTheMainThreadWaitsForASlowServer) {
    // The reply comes while the main thread is blocked in Flush: the sending
    // must not need this thread's event loop.
    StartClient();
    FixtureResponse slow = FixtureResponse::Json("{}");
    slow.delayMs = 300;
    // Drops the instant reply set by StartClient, leaving only the one delayed by 300 ms.
    server_.ClearRoutes();
    server_.Route("POST", "/logs", slow);
    AnalyticsClient::TrackEvent("Slow", {});
    AnalyticsClient::Flush();
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"Slow"}));
    // This shows that Flush waited for the reply: a record leaves the queue once the server has
    // accepted it, not when it is sent.
    EXPECT_EQ(Queued(), 0);
}

TEST_F(AnalyticsClientTest, WhileAnotherProcessSendsTheQueueThisOneLeavesItAlone) {
    StartClient();
    // A second lock object in this process plays the other process. Its name must be the one the
    // client locks under, or Flush would send at once.
    Storage::NamedLock other("analytics-upload", 1);
    ASSERT_TRUE(other.TryAcquire());
    AnalyticsClient::TrackEvent("Once", {});
    // Must return while the lock is held, since this same thread releases it further down.
    AnalyticsClient::Flush();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(Queued(), 1);

    other.Release();
    AnalyticsClient::Flush();
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"Once"}));
}

TEST_F(AnalyticsClientTest, StartNeedsASecretAndHappensOnce) {
    EXPECT_THROW(AnalyticsClient::Start("  ", {Service::Analytics}), ArgumentException);
    EXPECT_FALSE(AnalyticsClient::IsStarted());
    EXPECT_FALSE(AnalyticsClient::InstallId());
    AnalyticsClient::TrackEvent("BeforeStart", {}); // ignored
    AnalyticsClient::Flush();

    StartClient("first");
    // The second call does not throw and changes nothing: the secret checked below is still
    // "first".
    AnalyticsClient::Start("second", {Service::Analytics});
    // A refused name leaves no record behind; only "AfterStart" arrives at the end.
    EXPECT_THROW(AnalyticsClient::TrackEvent("", {}), LogValidationException);
    AnalyticsClient::TrackEvent("AfterStart", {});
    AnalyticsClient::Flush();
    auto requests = server_.RequestsTo("/logs");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("App-Secret"), "first");
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"AfterStart"}));
}

TEST_F(AnalyticsClientTest, ARuntimeFolderRemovedWhileRunningStopsNoUploadAndHoldsUpNoFlush) {
    StartClient();
    AnalyticsClient::TrackEvent("Before", {});
    AnalyticsClient::Flush();
    // Done after a first Flush, so the folder vanishes under a client that is already at work.
    ASSERT_TRUE(QDir(Home().RuntimeDir() + QStringLiteral("/brightmere")).removeRecursively());

    AnalyticsClient::TrackEvent("After", {});
    AnalyticsClient::Flush(); // returns: the round that met the missing folder ended
    AnalyticsClient::TrackEvent("Later", {});
    AnalyticsClient::Flush();
    // Does not say which Flush delivered "After", only that each record arrived once and in order
    // by the end.
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"Before", "After", "Later"}));
    EXPECT_EQ(Queued(), 0);
}

TEST_F(AnalyticsClientTest, AStoppedClientWritesNothingMoreAndStartsAgainInTheFoldersOfThatTime) {
    // A second home inside the test's own; the optional lets it be destroyed halfway through the
    // test.
    std::optional<Brightmere::Test::TempHome> first;
    first.emplace();
    // Copied now, because the home can no longer be asked for its path after the reset.
    const QString firstRoot = first->Root();
    StartClient();
    // Keeps "Queued" in the first home's queue, so it goes with that home and is missing from the
    // final list.
    AnalyticsClient::SetIngestionEndpoint("");
    AnalyticsClient::TrackEvent("Queued", {});
    first.reset(); // stops the client, then removes its home

    EXPECT_FALSE(AnalyticsClient::IsStarted());
    // With a working endpoint set, the empty request list below can only come from the client
    // being stopped.
    AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
    AnalyticsClient::TrackEvent("Ignored", {});
    AnalyticsClient::TrackError(IOException("x"), {});
    AnalyticsClient::Flush();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_FALSE(QFileInfo::exists(firstRoot)) << "a removed home stays removed";

    // Started again, it works in this test's own home.
    StartClient();
    AnalyticsClient::TrackEvent("Second", {});
    AnalyticsClient::Flush();
    EXPECT_EQ(Names(Received()), (std::vector<std::string>{"Second"}));
    // The queue's path follows the home in force at the new start and is not kept from the first
    // one.
    EXPECT_TRUE(AnalyticsClient::QueuePath().startsWith(Home().DataHome()));
    EXPECT_FALSE(QFileInfo::exists(firstRoot));
}
