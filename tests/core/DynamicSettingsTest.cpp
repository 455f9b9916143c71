/*
 * Runs the DynamicSettings singleton against a loopback server and checks the donation switch, the
 * number of requests and the telemetry that results. A test sets a route, calls Fetch, which waits
 * for the initialization and reads the switch, and then compares statuses and error codes. The
 * singleton remembers that it has fetched, so tests that loop over several answers reset it before
 * each one. The cases differ in whether an answer ends the fetching or leaves it open for another
 * try.
 */
#include <gtest/gtest.h>

#include "core/DynamicSettings.h"
#include "platform/WaitFor.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/support/NetworkManagerMock.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Core::DynamicSettings;
using Set = std::multiset<std::string>;
using Names = std::vector<QString>;

namespace {

class DynamicSettingsTest : public Brightmere::Test::MakerServerTestBase {
protected:
    static constexpr const char* kPath = "/api/v1.0/settings/w7kqzr";
    // False can mean that the switch is off or that no answer was read, so the tests also look at
    // the statuses and at Fetches to tell these apart.
    bool Fetch() {
        Platform::WaitFor(DynamicSettings::Instance().EnsureInitializeAsync());
        return DynamicSettings::Instance().IsDonationFromStoreEnabled();
    }
    // Counts what the server received on this path, so a call answered from memory does not add to
    // it.
    std::size_t Fetches() const { return maker.RequestsTo(kPath).size(); }
};

} // namespace

TEST_F(DynamicSettingsTest, OnlyTheBooleanTrueSwitchesDonationsOn) {
    struct Case {
        const char* body;
        bool enabled;
    };
    const Case cases[] = {
        {R"({"D87M9":true})", true},
        {R"({"D87M9":"true"})", false},
        {R"({"D87M9":1})", false},
        {R"({"D87M9":false})", false},
        {R"({"Other":true})", false},
        {R"({"d87m9":true})", false}, // a dictionary key, matched as written
        {R"({})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Without the reset the singleton would keep the first case's answer and never request the
        // next body.
        DynamicSettings::ResetForTests();
        ClearAll();
        maker.ClearRequests();
        maker.Route("GET", kPath, FixtureResponse::Json(c.body));
        EXPECT_EQ(Fetch(), c.enabled);
        EXPECT_EQ(Statuses("GetDynamicSettings"), Set{"Ok"});
        EXPECT_TRUE(Errors().empty());
        // Fetched once per process.
        EXPECT_EQ(Fetch(), c.enabled);
        EXPECT_EQ(Fetches(), 1u);
    }
}

TEST_F(DynamicSettingsTest, AnyStatusEndsTheFetchingButOnlySuccessIsRead) {
    struct Case {
        const char* name;
        FixtureResponse answer;
        const char* status;
        bool reported;
    };
    const Case cases[] = {
        {"not found", FixtureResponse::Status(404), "NotFound", true},
        {"not modified counts as refused", FixtureResponse::Status(304), "NotModified", true},
        {"no content", FixtureResponse::Status(204), "NoContent", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicSettings::ResetForTests();
        ClearAll();
        maker.ClearRequests();
        maker.Route("GET", kPath, c.answer);
        EXPECT_FALSE(Fetch());
        // The second call must not ask again: a refusal settles the matter as much as a success
        // does. A 204 is a success with nothing to read, so the switch stays off and no error is
        // reported.
        EXPECT_FALSE(Fetch());
        EXPECT_EQ(Fetches(), 1u);
        EXPECT_EQ(Statuses("GetDynamicSettings"), Set{c.status});
        EXPECT_EQ(Errors(), c.reported ? Set{"error:DYS001"} : Set{});
        // A success counts under its own status name.
        EXPECT_EQ(NetworkOutcomes(), Set{std::string(c.reported ? "Failure " : "Success ") + c.status});
        // For the 204 case there is no such error and the block is skipped.
        if (auto error = Error("error:DYS001")) {
            EXPECT_EQ((*error)["properties"]["StatusCode"], c.status);
            EXPECT_EQ((*error)["properties"]["DownloadUri"], "https://maker.test/api/v1.0/settings/w7kqzr");
            EXPECT_EQ((*error)["exception"]["message"], "The request is not successfully");
        }
    }
}

TEST_F(DynamicSettingsTest, AnUnreadableAnswerLeavesTheFetchingOpen) {
    // The first answer is valid JSON but not an object, the second is not JSON. Both count as
    // unreadable, and the next call moves on to the next answer.
    maker.RouteSequence(
        "GET", kPath,
        {FixtureResponse::Json("[1,2]"), FixtureResponse::Json("{oops"), FixtureResponse::Json(R"({"D87M9":true})")});
    EXPECT_FALSE(Fetch());
    EXPECT_FALSE(Fetch());
    // An unreadable answer leaves two statuses, "Ok" for the transfer and then the error for its
    // content, so two fetches give four.
    EXPECT_EQ(Statuses("GetDynamicSettings"),
              (Set{"Ok", "Ok", "Unable to get dynamic settings (error)", "Unable to get dynamic settings (error)"}));
    EXPECT_EQ(Errors(), (Set{"error:DYS002", "error:DYS002"}));
    EXPECT_EQ(Raised(), (Names{"GetDynamicSettings", "Exception_DYS002", "GetDynamicSettings", "GetDynamicSettings",
                               "Exception_DYS002", "GetDynamicSettings"}));
    EXPECT_TRUE(Fetch()); // the third try reads a good answer
    EXPECT_EQ(Fetches(), 3u);
}

TEST_F(DynamicSettingsTest, SixFetchesAtMostWithoutAnAnswer) {
    FixtureResponse slow = FixtureResponse::Json(R"({"D87M9":true})");
    // The answer would switch donations on, but it comes after the shortened timeout and so must
    // not be read.
    slow.delayMs = 3000;
    maker.Route("GET", kPath, slow);
    ShortTimeout();
    // Seven calls make six requests: the seventh returns false without asking, and it leaves no
    // status either.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Fetch());
    EXPECT_EQ(Fetches(), 6u);
    auto statuses = Statuses("GetDynamicSettings");
    EXPECT_EQ(statuses.size(), 6u);
    EXPECT_EQ(statuses.count("Unable to get dynamic settings (timeout)"), 6u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DynamicSettingsTest, FailuresOfTheHttpStackAreNotReported) {
    Unreachable();
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(Statuses("GetDynamicSettings"), Set{"Unable to get dynamic settings (error)"});
    EXPECT_TRUE(Errors().empty());

    // Offline the fetch is tried all the same (here the loopback server still answers).
    ClearAll();
    // Points the host at the loopback server again. The singleton is not reset here, so the next
    // Fetch also shows that a failed connection left the fetching open.
    qputenv("BRIGHTMERE_HOST_MAP", ("https://maker.test=" + maker.BaseUrl()).toUtf8());
    maker.Route("GET", kPath, FixtureResponse::Json(R"({"D87M9":true})"));
    Brightmere::Test::NetworkManagerMock nm(bus);
    EXPECT_TRUE(Fetch());
    // The first event records the missing network and the second the request that was made in
    // spite of it.
    EXPECT_EQ(Raised(), (Names{"GetDynamicSettings", "GetDynamicSettings"}));
    EXPECT_EQ(Statuses("GetDynamicSettings"), (Set{"No network available", "Ok"}));
}

TEST_F(DynamicSettingsTest, NoServerNoRequest) {
    MakerServer::SetTestOverride(MakerServer::TestOverride{QString(), std::nullopt});
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(maker.Requests().empty());
    // Not even a telemetry event is raised, unlike the timeouts and failed connections above.
    EXPECT_TRUE(Raised().empty());
}
