/*
 * Turns one network result into its two telemetry events and checks them: "Network", which counts
 * by country, and "Network." plus the country code, which carries the status and culture details.
 * The first tests call Build directly and compare property lists. The fixture test sends the same
 * kind of result through Telemetry and reads back what was received. Expected country and culture
 * values come from Device at run time, so nothing here is tied to one machine's locale.
 */
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "core/NetworkStatisticsReport.h"
#include "core/Telemetry.h"
#include "platform/Locale.h"
#include "tests/core/TelemetryTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Enums::TelemetrySource;

namespace {
// Flattens the properties in their iteration order, so one string comparison covers keys, values
// and order and prints readably when it fails. A null value shows as (none), which keeps it apart
// from an empty one: a null under "A" gives "A=(none); ", an empty string gives "A=; ".
std::string Describe(const StringProperties& properties) {
    std::string s;
    for (const auto& [key, value] : properties)
        s += key.toStdString() + "=" + (value.isNull() ? std::string("(none)") : value.toStdString()) + "; ";
    return s;
}
} // namespace

TEST(NetworkStatisticsReportTest, ASuccessCountsByCountryAndCarriesTheStatusAndCultures) {
    const QString region = Device::CountryCode();
    const QString culture = Platform::Locale::CultureName(Device::CurrentCulture());
    const auto events =
        NetworkStatisticsReport::Build(true, "Ok", {}, "PicturesSyncBackgroundTask", TelemetrySource::BackgroundTask);
    // An assertion that stops the test, because the indexing below needs both events to exist.
    ASSERT_EQ(events.size(), 2u);

    EXPECT_EQ(events[0].Name, "Network");
    // The outcome is also used as a key whose value is the country code. With the code "DE" the
    // list ends in Success=DE.
    const StringProperties byCountry{{"Result", "Success"},
                                     {"CountryCode", region},
                                     {"SourceName", "PicturesSyncBackgroundTask"},
                                     {"Success", region}};
    EXPECT_EQ(Describe(events[0].Properties), Describe(byCountry));

    EXPECT_EQ(events[1].Name, "Network." + region);
    const StringProperties ofCountry{{"Result", "Success"},
                                     {"StatusCode", "Ok"},
                                     {"Culture", culture},
                                     {"ContentCulture", Device::ContentCulture()}};
    EXPECT_EQ(Describe(events[1].Properties), Describe(ofCountry));
}

TEST(NetworkStatisticsReportTest, AFailureNamesTheFailedAddressOrNone) {
    const QString region = Device::CountryCode();
    // A null uri becomes a null QString, which stands for a failure without a known address.
    const struct {
        const char* uri;
        const char* expected;
    } rows[] = {
        {"https://www.bing.com/HPImageArchive.aspx?idx=0", "https://www.bing.com/HPImageArchive.aspx?idx=0"},
        {nullptr, "(none)"},
    };
    for (const auto& row : rows) {
        const auto events = NetworkStatisticsReport::Build(false, "NotFound", row.uri ? QString(row.uri) : QString(),
                                                           {}, TelemetrySource::Application);
        ASSERT_EQ(events.size(), 2u);
        const StringProperties& first = events[0].Properties;
        EXPECT_EQ(first.value("Result"), "Failure");
        EXPECT_EQ(first.value("Failure"), region);
        // Only the key of the actual outcome may appear, otherwise a failure would also count as a
        // success for that country.
        EXPECT_FALSE(first.contains("Success"));
        const StringProperties& second = events[1].Properties;
        EXPECT_EQ(second.keys().back(), "FailedUri");
        EXPECT_EQ(second.value("StatusCode"), "NotFound");
        // The key is there even when no address was given. What is missing then is the value,
        // which is null and is compared as (none).
        const QString failed = *second.value("FailedUri");
        EXPECT_EQ(failed.isNull() ? std::string("(none)") : failed.toStdString(), row.expected);
    }
}

TEST(NetworkStatisticsReportTest, AnEmptySourceNameGivesTheSourceItself) {
    // Null and empty names both fall back to the name of the source, while a non-empty name wins
    // over it: "SlideshowBackgroundTask" stays although the source is BackgroundTask.
    const struct {
        QString sourceName;
        TelemetrySource source;
        const char* expected;
    } rows[] = {
        {{}, TelemetrySource::Application, "Application"},
        {"", TelemetrySource::BackgroundTask, "BackgroundTask"},
        {{}, TelemetrySource::Unknown, "Unknown"},
        {"SlideshowBackgroundTask", TelemetrySource::BackgroundTask, "SlideshowBackgroundTask"},
    };
    for (const auto& row : rows) {
        const auto events = NetworkStatisticsReport::Build(true, "Ok", {}, row.sourceName, row.source);
        EXPECT_EQ(events[0].Properties.value("SourceName"), row.expected);
    }
}

namespace {
class NetworkStatisticsReportTrackTest : public Brightmere::Test::TelemetryTestBase {};
} // namespace

// Both go out as ordinary usage events: only under the privacy mode Full.
TEST_F(NetworkStatisticsReportTrackTest, BothEventsReachTheAnalyticsServiceUnderFullPrivacyOnly) {
    Telemetry::SetPrivacyMode(Enums::PrivacyMode::Basic);
    // TrackNetworkStatistics takes no source name, so the one given here is what the SourceName
    // property must show further down.
    Telemetry::Initialize(TelemetrySource::BackgroundTask, "PicturesSyncBackgroundTask");
    Telemetry::TrackNetworkStatistics(true, "Ok", {});
    Telemetry::Flush();
    EXPECT_TRUE(Received().empty());

    Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
    Telemetry::TrackNetworkStatistics(false, "NotFound", "https://www.bing.com/a.jpg");
    Telemetry::Flush();
    const std::string region = Device::CountryCode().toStdString();
    EXPECT_EQ(Events(), (std::vector<QString>{"Network", "Network." + Device::CountryCode()}));
    const auto logs = Received();
    const Brightmere::Test::Json* byCountry = Find(logs, "Network");
    const Brightmere::Test::Json* ofCountry = Find(logs, "Network." + region);
    ASSERT_TRUE(byCountry && ofCountry);
    Brightmere::Test::Json expected = Brightmere::Test::Json::object();
    expected["Result"] = "Failure";
    expected["CountryCode"] = region;
    expected["SourceName"] = "PicturesSyncBackgroundTask";
    expected["Failure"] = region;
    EXPECT_EQ((*byCountry)["properties"], expected);
    // Starts again from an empty object, so that no key of the first comparison is carried into
    // the second.
    expected = Brightmere::Test::Json::object();
    expected["Result"] = "Failure";
    expected["StatusCode"] = "NotFound";
    const QString culture = Platform::Locale::CultureName(Device::CurrentCulture());
    if (!culture.isEmpty()) expected["Culture"] = culture.toStdString(); // the C locale has no name to send
    expected["ContentCulture"] = Device::ContentCulture().toStdString();
    expected["FailedUri"] = "https://www.bing.com/a.jpg";
    EXPECT_EQ((*ofCountry)["properties"], expected);
}
