/*
 * Checks what telemetry receives when HttpHelper calls succeed or fail, using the shared server
 * fixture that collects the reports sent. A test lets a call end, hands a download failure to
 * Telemetry as an application caller would, and then reads the collected reports by their label.
 * The helpers that read them flush the telemetry first, so reports still on their way are
 * included.
 */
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
        // Another kind of exception is not caught and fails the test by leaving it. A call that
        // succeeds is marked as a failure too, as there would be nothing to report.
        try {
            Platform::WaitFor(std::move(task));
            ADD_FAILURE() << "the call succeeded";
        } catch (const HttpDownloadException& e) {
            // The code becomes part of the label under which the report is found again, for
            // example "error:BPR002".
            Core::Telemetry::TrackException(e, code);
        }
    }
};
} // namespace

// What a download failure tells about itself reaches the report's properties.
TEST_F(HttpReportTest, DownloadFailuresCarryTheirDataIntoTheReport) {
    // Both calls below may make three attempts. The 404 uses all of them and the 302 stops at the
    // first, which the reported Attempts values "3" and "1" show.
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
    // Refers into the report held by missing, so it stays valid only as long as that variable
    // does.
    const auto& p = (*missing)["properties"];
    EXPECT_EQ(p["StatusCode"], "NotFound");
    // The properties are text, so numbers and truth values are compared as strings.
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

TEST_F(HttpReportTest, AQueryThatNamesAKeyTwiceIsReportedAndRefused) {
    const QUrl twice("https://www.bing.test/th?id=a&id=b");
    // The refusal reaches the caller and is also reported from within, as nothing in this test
    // passes the exception to Telemetry.
    EXPECT_THROW(HttpHelper::QueryDictionary(twice), Platform::ArgumentException);
    auto error = Error("error:HPH001");
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["properties"]["Uri"], "https://www.bing.test/th?id=a&id=b");
    EXPECT_EQ(Errors().size(), 1u);
    // A missing address is the caller's mistake, refused before anything is read.
    ClearAll();
    EXPECT_THROW(HttpHelper::QueryDictionary(QUrl()), Platform::ArgumentNullException);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HttpReportTest, EverySuccessCountsInTheNetworkStatistics) {
    maker.Route("GET", "/json", FixtureResponse::Json("{}"));
    maker.Route("GET", "/picture", FixtureResponse::Bytes("jpeg", "image/jpeg"));
    // A 304 to a POST counts as a success here, in line with its being returned and not thrown.
    maker.Route("POST", "/post", FixtureResponse::Status(304));
    maker.Route("GET", "/missing", FixtureResponse::Status(404));
    const QString base = maker.BaseUrl();
    Platform::WaitFor(HttpHelper::GetJsonStringAsync(QUrl(base + "/json"), 1, NetworkConstraint::Default));
    Platform::WaitFor(HttpHelper::GetPictureStreamAsync(QUrl(base + "/picture"), false, 1, NetworkConstraint::Default));
    Core::Helpers::HttpStringContent content{"{}", "application/json"};
    Platform::WaitFor(HttpHelper::PostAsync(QUrl(base + "/post"), content, 1, NetworkConstraint::Default));
    // A failure is counted only when a caller reports it.
    ReportFailureOf(HttpHelper::GetJsonStringAsync(QUrl(base + "/missing"), 1, NetworkConstraint::Default),
                    ExceptionCode::BPR002);

    // Compared without regard to order, since reports travel in parallel. The four calls give
    // exactly four entries, and "Success Ok" has to appear twice, once for the JSON and once for
    // the picture.
    EXPECT_EQ(NetworkOutcomes(),
              (std::multiset<std::string>{"Success Ok", "Success Ok", "Success NotModified", "Failure NotFound"}));
}
