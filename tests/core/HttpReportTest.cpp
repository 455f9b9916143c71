#include <gtest/gtest.h>

#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "platform/WaitFor.h"
#include "tests/core/MakerServerTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Core::Enums::ExceptionCode;
using Core::Enums::NetworkConstraint;
using Core::Exceptions::HttpDownloadException;
using Core::Helpers::HttpHelper;

namespace {
class HttpReportTest : public Brightmere::Test::MakerServerTestBase {
protected:
    // Reports the failure the call ends with, as a caller does.
    template <typename T>
    void ReportFailureOf(QCoro::Task<T>&& task, ExceptionCode code) {
        try {
            Platform::WaitFor(std::move(task));
            ADD_FAILURE() << "the call succeeded";
        } catch (const HttpDownloadException& e) {
            Core::Telemetry::TrackException(e, code);
        }
    }
};
} // namespace

// What a download failure tells about itself reaches the report's properties.
TEST_F(HttpReportTest, DownloadFailuresCarryTheirDataIntoTheReport) {
    maker.Route("GET", "/missing", FixtureResponse::Status(404));
    maker.Route("GET", "/moved", FixtureResponse::Redirect("https://elsewhere.test/p.jpg", 302));
    const QString base = maker.BaseUrl();

    ReportFailureOf(HttpHelper::GetJsonStringAsync(QUrl(base + "/missing"), 3, NetworkConstraint::Default),
                    ExceptionCode::BPR002);
    ReportFailureOf(HttpHelper::DownloadPictureAsync(QUrl(base + "/moved"), Home().Root() + "/p.jpg", false, 3,
                                                     NetworkConstraint::Default),
                    ExceptionCode::BPI003);

    auto missing = Error("error:BPR002");
    ASSERT_TRUE(missing);
    EXPECT_EQ((*missing)["exception"]["type"], "HttpDownloadException");
    EXPECT_EQ((*missing)["exception"]["message"], "The request is not successfully");
    const auto& p = (*missing)["properties"];
    EXPECT_EQ(p["StatusCode"], "NotFound");
    EXPECT_EQ(p["Attempts"], "3");
    EXPECT_EQ(p["DownloadUri"], (base + "/missing").toStdString());
    EXPECT_EQ(p["HasInternetAccess"], "True"); // no network service: the internet counts as reachable
    EXPECT_TRUE(p.contains("NetworkConnectivityLevel"));
    EXPECT_TRUE(p.contains("HasWlanConnectivity"));
    EXPECT_TRUE(p.contains("HasWwanConnectivity"));
    EXPECT_FALSE(p.contains("RedirectUri")); // empty: left out

    auto moved = Error("error:BPI003");
    ASSERT_TRUE(moved);
    EXPECT_EQ((*moved)["exception"]["message"], "Content not available (found).");
    EXPECT_EQ((*moved)["properties"]["StatusCode"], "Found");
    EXPECT_EQ((*moved)["properties"]["Attempts"], "1");
    EXPECT_EQ((*moved)["properties"]["RedirectUri"], "https://elsewhere.test/p.jpg");
}
