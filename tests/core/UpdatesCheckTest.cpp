#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Updates/UpdatesHelper.h"
#include "platform/Locale.h"
#include "platform/WaitFor.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/support/NetworkManagerMock.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core::Updates;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::Json;
using Set = std::multiset<std::string>;
using Names = std::vector<QString>;

namespace {

class UpdatesCheckTest : public Brightmere::Test::MakerServerTestBase {
protected:
    static constexpr const char* kPath = "/api/v1.0/updates/check/w7kqzr";
    std::optional<CheckUpdateResultModel> Check() {
        return Platform::WaitFor(UpdatesHelper::CheckUpdatesAvailabilityAsync());
    }
};

} // namespace

TEST_F(UpdatesCheckTest, PostsTheInstallationAndReadsTheVerdict) {
    maker.Route("POST", kPath, FixtureResponse::Json(R"({"IsMandatory":true})"));
    auto result = Check();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsMandatory);
    EXPECT_FALSE(result->IsSilent);
    EXPECT_FALSE(result->IsEmergency);
    EXPECT_TRUE(result->Build.isNull());
    EXPECT_TRUE(result->BuildLab.isNull());

    auto requests = maker.RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
    // Every member, in order; no flight on a fresh installation.
    nlohmann::ordered_json expected = {
        {"System", "Linux"},
        {"Version", Core::Application::ShortStoreVersion().toStdString()},
        {"FlightId", nullptr},
        {"Platform", "Desktop"},
        {"Architecture", Core::Application::BuildPlatform().toStdString()},
        {"OSVersion", Core::Device::OSVersion().toStdString()},
        {"Culture", Platform::Locale::CultureName(Core::Device::CurrentCulture()).toStdString()},
    };
    EXPECT_EQ(requests[0].body.toStdString(), expected.dump());

    EXPECT_EQ(Statuses("CheckAppUpdates"), Set{"Ok"});
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Raised(), Names{"CheckAppUpdates"});
}

TEST_F(UpdatesCheckTest, AnswersThatGiveNoVerdict) {
    struct Case {
        const char* name;
        FixtureResponse answer;
        Set statuses;
        Set errors;
        Names raised;
        Set network; // accepted answers count as "Ok", whatever their status
    };
    const Case cases[] = {
        {"not modified", FixtureResponse::Status(304), {"NotModified"}, {}, {"CheckAppUpdates"}, {"Success Ok"}},
        {"created",
         FixtureResponse::Json(R"({"IsMandatory":true})", 201),
         {"Created"},
         {},
         {"CheckAppUpdates"},
         {"Success Ok"}},
        {"server error",
         FixtureResponse::Status(500),
         {"InternalServerError"},
         {"error:UPD006"},
         {"CheckAppUpdates", "Exception_UPD006"},
         {"Failure InternalServerError"}},
        {"not JSON",
         FixtureResponse::Json("{IsMandatory:"),
         {"Ok", "Unable to check (error)"},
         {"error:UPD007"},
         {"CheckAppUpdates", "Exception_UPD007", "CheckAppUpdates"},
         {"Success Ok"}},
        {"not an object",
         FixtureResponse::Json("[true]"),
         {"Ok", "Unable to check (error)"},
         {"error:UPD007"},
         {"CheckAppUpdates", "Exception_UPD007", "CheckAppUpdates"},
         {"Success Ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        maker.Route("POST", kPath, c.answer);
        EXPECT_FALSE(Check().has_value());
        EXPECT_EQ(Statuses("CheckAppUpdates"), c.statuses);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(Raised(), c.raised);
        EXPECT_EQ(NetworkOutcomes(), c.network);
    }
    // The refused status travels in the report of the failure.
    ClearAll();
    maker.Route("POST", kPath, FixtureResponse::Status(500));
    Check();
    auto error = Error("error:UPD006");
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["exception"]["message"], "The request is not successfully");
    EXPECT_EQ((*error)["properties"]["StatusCode"], "InternalServerError");
    EXPECT_EQ((*error)["properties"]["Attempts"], "1");
    EXPECT_EQ((*error)["properties"]["DownloadUri"], "https://maker.test/api/v1.0/updates/check/w7kqzr");
}

TEST_F(UpdatesCheckTest, WrongTypesAndMissingMembersKeepDefaults) {
    maker.Route("POST", kPath,
                FixtureResponse::Json(R"({"build":"2.1.0","IsSilent":"yes","isemergency":true,"Extra":[1,2]})"));
    auto result = Check();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Build, "2.1.0");
    EXPECT_FALSE(result->IsSilent);
    EXPECT_TRUE(result->IsEmergency);
    EXPECT_FALSE(result->IsMandatory);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UpdatesCheckTest, FollowsRedirectsOfItsOwnServer) {
    maker.Route("POST", kPath, FixtureResponse::Redirect("/api/v1.0/updates/check2/w7kqzr", 307));
    maker.Route("POST", "/api/v1.0/updates/check2/w7kqzr", FixtureResponse::Json(R"({"IsSilent":true})"));
    auto result = Check();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSilent);
    EXPECT_EQ(maker.RequestsTo("/api/v1.0/updates/check2/w7kqzr").back().method, "POST");
}

TEST_F(UpdatesCheckTest, TimeOutAndUnreachableServer) {
    FixtureResponse slow = FixtureResponse::Json(R"({"IsMandatory":true})");
    slow.delayMs = 3000;
    maker.Route("POST", kPath, slow);
    ShortTimeout();
    EXPECT_FALSE(Check().has_value());
    EXPECT_EQ(Statuses("CheckAppUpdates"), Set{"Unable to check (timeout)"});
    EXPECT_TRUE(Errors().empty());

    ClearAll();
    Unreachable();
    EXPECT_FALSE(Check().has_value());
    EXPECT_EQ(Statuses("CheckAppUpdates"), Set{"Unable to check (error)"});
    EXPECT_TRUE(Errors().empty()); // a failure of the HTTP stack is not reported
}

TEST_F(UpdatesCheckTest, NothingIsAskedWithoutNetworkOrServer) {
    maker.Route("POST", kPath, FixtureResponse::Json(R"({"IsMandatory":true})"));
    {
        Brightmere::Test::NetworkManagerMock nm(bus); // offline
        EXPECT_FALSE(Check().has_value());
    }
    MakerServer::SetTestOverride(MakerServer::TestOverride{QString(), std::nullopt}); // a build without a host
    EXPECT_FALSE(Check().has_value());
    EXPECT_TRUE(maker.Requests().empty());
    EXPECT_TRUE(Statuses("CheckAppUpdates").empty());
    EXPECT_TRUE(Raised().empty());
}
