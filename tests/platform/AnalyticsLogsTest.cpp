/*
 * Follows analytics records from filled-in objects to the text that is sent. Each log is built by
 * hand, checked with Validate or turned into a body by LogContainer::Serialize, and the body is
 * parsed again so that fields are compared as JSON and not as bytes. Both kinds of log take their
 * device data from SomeDevice. The last test covers the address that IngestionAdapter derives from
 * a configured endpoint.
 */
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Analytics/AnalyticsLogs.h"
#include "platform/Analytics/DeviceInformation.h"
#include "platform/Analytics/IngestionAdapter.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Analytics;

namespace {
// The country is fixed here so that carrierCountry can be compared exactly; versions and locale
// depend on the machine and are merely checked for having text.
Device SomeDevice() { return DeviceInformation::Read("FR"); }

Json Parse(const QByteArray& body) { return Json::parse(body.toStdString()); }
} // namespace

TEST(AnalyticsLogsTest, EventLogIsWrittenInTheIngestionFormat) {
    EventLog log;
    log.Id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    log.Name = "PageView";
    // The offset is 3600 seconds, one hour ahead of UTC, so 14:05:06.007 has to be written as
    // 13:05:06.007Z. The 7 ms also show that milliseconds are padded to three digits.
    log.Timestamp = QDateTime(QDate(2024, 3, 1), QTime(14, 5, 6, 7), QTimeZone(3600));
    log.Device = SomeDevice();
    // QString() is null and stands for no value, while "" is a real, empty text. The first must
    // disappear from the output and the second must stay.
    log.Properties = {{"Page", "About"}, {"Gone", QString()}, {"Empty", ""}};

    Json body = Parse(LogContainer::Serialize(log));
    ASSERT_EQ(body["logs"].size(), 1u);
    const Json& j = body["logs"][0];
    EXPECT_EQ(j["type"], "event");
    EXPECT_EQ(j["id"], "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(j["name"], "PageView");
    EXPECT_EQ(j["timestamp"], "2024-03-01T13:05:06.007Z");
    // Neither field was set on the log, so the key itself has to be absent, not present with null
    // or empty text.
    EXPECT_FALSE(j.contains("sid"));
    EXPECT_FALSE(j.contains("userId"));
    // A value that is none has no text in the format and is left out.
    EXPECT_EQ(j["properties"], Json::parse(R"({"Page":"About","Empty":""})"));
    EXPECT_EQ(j["device"]["carrierCountry"], "FR");
    EXPECT_EQ(j["device"]["osName"], "Linux");
    EXPECT_EQ(j["device"]["appNamespace"], "com.quorvel.Brightmere");
    for (const char* key : {"sdkName", "sdkVersion", "osVersion", "locale", "appVersion", "appBuild"})
        EXPECT_FALSE(j["device"][key].get<std::string>().empty()) << key;
}

TEST(AnalyticsLogsTest, HandledErrorCarriesTheFailureAndItsInnerChain) {
    // The inner failure is really thrown and caught, because std::current_exception has something
    // to return only while an exception is being handled.
    std::exception_ptr inner;
    try {
        throw FileNotFoundException("no such file");
    } catch (...) {
        inner = std::current_exception();
    }
    IOException outer("copy failed", inner);

    HandledErrorLog log;
    log.Id = QUuid::createUuid();
    log.Device = SomeDevice();
    log.Error = BuildErrorRecord(outer);
    log.Properties = {{"Code", "SRH001"}};
    log.Validate();

    Json j = Parse(LogContainer::Serialize(log))["logs"][0];
    EXPECT_EQ(j["type"], "handledError");
    // No timestamp was set: Validate accepts that, and the key is left out.
    EXPECT_FALSE(j.contains("timestamp"));
    // The whole object is compared, so an extra key would fail too. The inner record has no
    // further cause and therefore carries no innerExceptions key at all.
    EXPECT_EQ(j["exception"], Json::parse(R"({"type":"IOException","message":"copy failed",
        "innerExceptions":[{"type":"FileNotFoundException","message":"no such file"}]})"));
    EXPECT_EQ(j["properties"]["Code"], "SRH001");
}

TEST(AnalyticsLogsTest, RecordsThatCannotBeSentFailTheirCheck) {
    struct Case {
        const char* name;
        // Breaks the same field in both logs, so one row covers the rule for each kind.
        std::function<void(EventLog&, HandledErrorLog&)> spoil;
    };
    const Case cases[] = {
        {"no id", [](EventLog& e, HandledErrorLog& h) { e.Id = h.Id = QUuid(); }},
        {"no device", [](EventLog& e, HandledErrorLog& h) { e.Device = h.Device = std::nullopt; }},
        {"device without os version",
         [](EventLog& e, HandledErrorLog& h) { e.Device->OsVersion = h.Device->OsVersion = ""; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog event;
        event.Id = QUuid::createUuid();
        event.Name = "Run";
        event.Device = SomeDevice();
        HandledErrorLog error;
        error.Id = QUuid::createUuid();
        error.Device = SomeDevice();
        error.Error = ErrorRecord{"IOException", "m", {}};
        // Both logs must pass before the spoiling; otherwise the throws below could come from some
        // other field.
        EXPECT_NO_THROW(event.Validate());
        EXPECT_NO_THROW(error.Validate());
        c.spoil(event, error);
        EXPECT_THROW(event.Validate(), LogValidationException);
        EXPECT_THROW(error.Validate(), LogValidationException);
    }

    // Rules that hold for one kind: an event needs a name that is more than blanks, and a handled
    // error needs its error record.
    EventLog unnamed;
    unnamed.Id = QUuid::createUuid();
    unnamed.Device = SomeDevice();
    unnamed.Name = "  ";
    EXPECT_THROW(unnamed.Validate(), LogValidationException);
    HandledErrorLog withoutFailure;
    withoutFailure.Id = QUuid::createUuid();
    withoutFailure.Device = SomeDevice();
    EXPECT_THROW(withoutFailure.Validate(), LogValidationException);
}

TEST(AnalyticsLogsTest, LogsAddressIsBuiltFromTheEndpoint) {
    // An empty expectation means that no address can be built: blank text, a scheme other than
    // http or https, no scheme, or no host. Slashes at the end are dropped before the path is
    // added, so "/base//" becomes "/base/logs".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   ", ""},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/logs?api-version=1.0.0"},
        {"https://in.example.org/", "https://in.example.org/logs?api-version=1.0.0"},
        {"https://in.example.org/base//", "https://in.example.org/base/logs?api-version=1.0.0"},
        {"ftp://in.example.org", ""},
        {"in.example.org", ""},
        {"http://", ""},
    };
    for (const auto& [endpoint, expected] : cases)
        EXPECT_EQ(IngestionAdapter::LogsUrl(endpoint).toString(), QString(expected)) << endpoint;
}
