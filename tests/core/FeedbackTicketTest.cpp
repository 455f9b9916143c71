/*
 * Follows support tickets from the Feedback calls to the requests a loopback server receives and
 * back to the parsed answers. Creating a ticket or adding a message first builds an attachment of
 * named diagnostic sections, drawn from the device, settings, folders, health check and delegates
 * that upper layers install; reading a ticket stores a cookie that later messages rely on. The
 * fixture installs sample delegates and a fixed clock, both process-wide, and removes them
 * afterwards. Tests cover the complete request, retries and unreadable answers, a closed network
 * gate, failing sections, and background tasks answered by a separate host process.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Feedback/Feedback.h"
#include "core/Health/HealthEngine.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Http/HttpClient.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/System/DeviceInformation.h"
#include "platform/Tasks/BackgroundTaskBuilder.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "platform/WaitFor.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/tasks/TaskHostProcess.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using namespace Quorvel::BrightmereApp::Core::Tickets;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::Json;
using Set = std::multiset<std::string>;

namespace Quorvel::BrightmereApp::Core {
// Reaches the attachment without sending it.
struct FeedbackTestPeer {
    // Returns the complete record, so tests can look up sections directly instead of parsing a
    // request body.
    static CreateTicketModel Initialize() { return Platform::WaitFor(Feedback::InitializeTicketAsync()); }
};
} // namespace Quorvel::BrightmereApp::Core

namespace {

constexpr const char* kCollection = "/api/v1.0/support/w7kqzr";
// Written by the server in capitals; the program writes GUIDs in lower case.
const QUuid kId = QUuid::fromString(QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"));
const QUuid kKey = QUuid::fromString(QStringLiteral("{9B2C1E7A-0D4F-4C55-8E21-7A6B5C4D3E2F}"));
// These are kId and kKey without braces and in lower case. Routes and the cookie are compared with
// them, so a changed GUID must be changed in both forms.
const std::string kIdText = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
const std::string kKeyText = "9b2c1e7a-0d4f-4c55-8e21-7a6b5c4d3e2f";
const std::string kTicketPath = std::string(kCollection) + "/" + kIdText;

// The list is compared in order, and the blank at the end of a key belongs to it. The lookups with
// at() further down need exactly the same spelling.
const std::vector<std::string> kDeviceKeys{"Device Form Factor ",
                                           "Has Software Navigation Bar ",
                                           "Device OEM ",
                                           "Device Model ",
                                           "Display Size (UWP) ",
                                           "Display Size (registry) ",
                                           "Has Shutdown Started ",
                                           "Operating System Build ",
                                           "Operating System Version ",
                                           "Is In China ",
                                           "Country Code ",
                                           "Resource Culture Key ",
                                           "Content Culture ",
                                           "Operating System Culture ",
                                           "Operating System UI Culture ",
                                           "Operating System Date Pattern ",
                                           "Operating System Time Pattern ",
                                           "Application Languages ",
                                           "Application Manifest Languages ",
                                           "Application Primary Language Override ",
                                           "Application Data Version ",
                                           "Roaming Storage Quota ",
                                           "Application Memory Usage ",
                                           "Application Memory Usage Level ",
                                           "Application Memory Usage Limit ",
                                           "Battery Status ",
                                           "Battery Energy Saver Status ",
                                           "Battery Power Supply Status ",
                                           "Battery Remaining Charge Percent ",
                                           "Battery Remaining Discharge Time ",
                                           "Network Connectivity Level ",
                                           "Network Cost Roaming ",
                                           "Network Cost Bkg Usage Restricted ",
                                           "Network Cost Type ",
                                           "Network Cost Over Data Limit ",
                                           "Network Cost Approaching Data Limit ",
                                           "Network Names ",
                                           "Network Signal Bars ",
                                           "Is Network Available ",
                                           "Is Limited Connection ",
                                           "Is Limited Cellular Connection ",
                                           "Has WWAN Connection ",
                                           "Has WLAN Connection ",
                                           "Toast Notification Trigger State ",
                                           "Toast Notification Service State ",
                                           "Tile Updater Service State ",
                                           "Background Execution Access Status ",
                                           "Registred Background Tasks "};

// Members come out in the order of the document, which lets the tests check order as well as
// names: "Title" is expected before "Message".
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
}

class FeedbackTicketTest : public Brightmere::Test::MakerServerTestBase {
protected:
    void SetUp() override {
        MakerServerTestBase::SetUp();
        Telemetry::Initialize(Enums::TelemetrySource::BackgroundTask, QStringLiteral("FeedbackTest"));
        // The attachment prints this moment in its Application section as "240305-140709UTC".
        clock = std::make_shared<Platform::ManualClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        Platform::Clock::Set(clock);
        InstallSources();
    }
    // What the upper layers' start-ups install.
    static void InstallSources() {
        // The group names here are the short ones. In the attachment they are wrapped, so "Bing"
        // becomes "Picture Update Scheduler (Bing)" and cannot collide with the provider of the
        // same name.
        Feedback::PictureUpdateSchedulersDiagnosticDataAction = [] {
            return std::optional<DiagnosticData>(
                DiagnosticData{{"Bing", {{"IsSyncRequired", QString("True")}, {"DeltaOfNextSync", QString("12")}}},
                               {"Windows Spotlight", {{"IsSyncRequired", QString("False")}}},
                               {"Slideshow", {{"IsSyncRequired_Background", QString("True")}}}});
        };
        Feedback::PictureProvidersDiagnosticDataAction = []() -> QCoro::Task<std::optional<DiagnosticData>> {
            co_return DiagnosticData{
                {"Bing", {{"Endpoint", QString("https://www.bing.test/")}, {"Response", QString("OK")}}},
                {"Windows Spotlight", {{"Endpoint", QString("https://spotlight.test/")}, {"Response", std::nullopt}}}};
        };
        // The number returns as the text "42" in the "Items Counter " row.
        Feedback::WinSpotlightAlreadyUsedCounterAction = []() -> QCoro::Task<std::int64_t> { co_return 42; };
    }
    void TearDown() override {
        // The delegates are static and would stay installed for the tests that follow. The battery
        // delegate is cleared here too, although just one test sets it.
        Feedback::PictureUpdateSchedulersDiagnosticDataAction = nullptr;
        Feedback::PictureProvidersDiagnosticDataAction = nullptr;
        Feedback::WinSpotlightAlreadyUsedCounterAction = nullptr;
        Health::HealthEngine::ValidateBatterySaverAction = nullptr;
        Platform::Clock::Set(nullptr);
        // The settings opened through Current() are closed before the base fixture takes its
        // environment down.
        Platform::AppData::ApplicationData::CloseCurrent();
        MakerServerTestBase::TearDown();
    }

    static void MakeFile(const QString& relative) {
        // The path lies under the application's local folder, one of the two trees listed in "User
        // Storage State".
        const QString path = Platform::Paths::LocalFolder() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    Json Body(const Brightmere::Test::RecordedRequest& request) { return Json::parse(request.body.toStdString()); }
    // The usage events and failure codes, by name.
    Set Reported() {
        // Flushing first brings in events that are still queued. The result is a multiset, so a
        // count of 1 means that an event was raised exactly once.
        Telemetry::Flush();
        Set out;
        for (const auto& log : Received()) {
            std::string label = Label(log);
            // Requests leave network events of their own, which would blur the comparison with an
            // expected set.
            if (!label.starts_with("Network")) out.insert(label);
        }
        return out;
    }

    std::shared_ptr<Platform::ManualClock> clock;
};

} // namespace

TEST_F(FeedbackTicketTest, ANewTicketCarriesTheMessageAndTheWholeAttachment) {
    // The answer spells "link" in lower case and carries an unknown member. Neither may prevent
    // the link from being read.
    maker.Route("POST", kCollection,
                FixtureResponse::Json(R"({"link":"https://maker.test/support/tickets/77","x":1})"));
    // Gives one health rule a definite result, so the section shows "Bad" for it beside "Unknown"
    // for the rest.
    Health::HealthEngine::ValidateBatterySaverAction = [] {
        return HealthStateCheckResult{Health::HealthState::Bad, std::nullopt};
    };
    // The settings and files must exist before the call, because the attachment is built while the
    // ticket is being created.
    auto& data = Platform::AppData::ApplicationData::Current();
    data.LocalContainer("GeneralSettings").Set("PrivacyMode", std::int32_t(2));
    Platform::CompositeValue picture{{"PictureType", std::int32_t(1)}, {"Title", "Dawn & dusk"}, {"Ratio", 1.5}};
    data.LocalContainer("BingSettings").Set("CurrentImage", picture);
    data.LocalContainer("BingSettings").Set("Markets", QStringList{"en-US", "fr-FR"});
    data.RoamingContainer("PictureOverlaySettings").Set("IsEnabled", true);
    // The later date is created first, so the sorted list expected below cannot come from the
    // order of creation.
    MakeFile("Bing/20240305.jpg");
    MakeFile("Bing/20240304.jpg");
    QDir().mkpath(Platform::Paths::LocalFolder() + "/Empty");

    // The blanks, the tab and the mixed line ends are there to be cleaned. The order is title,
    // text, author and email, and the email is a null string.
    auto answer = Platform::WaitFor(Feedback::CreateTicketAsync(
        "  Pictures stopped changing \t", "first line\r\nsecond line\r", "  Ann Example ", QString()));

    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->Link);
    EXPECT_EQ(answer->Link->toString(), "https://maker.test/support/tickets/77");
    auto requests = maker.RequestsTo(kCollection);
    // Stops the test when the count is wrong, since the lines below read requests[0].
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
    const Json body = Body(requests[0]);
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"Title", "Message"}));
    EXPECT_EQ(body["Title"], "Pictures stopped changing");

    const Json& message = body["Message"];
    EXPECT_EQ(Keys(message),
              (std::vector<std::string>{"Text", "OEM", "Model", "OS", "OSVersion", "Language", "ApplicationVersion",
                                        "ApplicationFullVersion", "Email", "Author", "Attachment"}));
    // Every carriage return becomes a line feed by itself, so "\r\n" turns into two line feeds.
    // The one at the end disappears when the text is trimmed.
    EXPECT_EQ(message["Text"], "first line\n\nsecond line");
    EXPECT_EQ(message["Author"], "Ann Example");
    // The member is still present in the message, as the key list above requires; it holds null
    // and no empty text.
    EXPECT_TRUE(message["Email"].is_null());
    using Platform::System::DeviceInformation;
    // System values are compared with the same sources the program reads, so the test does not
    // depend on the machine.
    EXPECT_EQ(message["OS"], DeviceInformation::OperatingSystem().toStdString());
    EXPECT_EQ(message["OEM"], DeviceInformation::SystemManufacturer().toStdString());
    EXPECT_EQ(message["Model"], DeviceInformation::SystemProductName().toStdString());
    EXPECT_EQ(message["OSVersion"], Device::OSVersion().toStdString());
    EXPECT_EQ(message["Language"], Platform::Locale::CultureName(Device::CurrentCulture()).toStdString());
    EXPECT_EQ(message["ApplicationVersion"], Application::ShortStoreVersion().toStdString());
    EXPECT_EQ(message["ApplicationFullVersion"], Application::StoreVersion().toStdString());

    const Json& attachment = message["Attachment"];
    EXPECT_EQ(attachment["Name"], "Diagnostic Data");
    const Json& groups = attachment["Data"];
    // The sections have a fixed order, with the installed schedulers and providers each
    // contributing a group of their own. Other tests count on these twelve.
    EXPECT_EQ(Keys(groups),
              (std::vector<std::string>{"Health Engine", "Application", "Device", "Picture Update Scheduler (Bing)",
                                        "Picture Update Scheduler (Windows Spotlight)",
                                        "Picture Update Scheduler (Slideshow)", "Picture Provider (Bing)",
                                        "Picture Provider (Windows Spotlight)", "Local Settings State",
                                        "Roaming Settings State", "Windows Spotlight DAT", "User Storage State"}));
    EXPECT_EQ(groups["Health Engine"], Json::parse(R"({"BackgroundTasks":"Unknown","BatterySaver":"Bad",
                                                       "FileSystemAccess":"Unknown","NetworkConnection":"Unknown"})"));
    EXPECT_EQ(Keys(groups["Application"]),
              (std::vector<std::string>{"Date", "ShortStoreVersion ", "StoreVersion ", "Build Platform ", "Is Stable ",
                                        "Is From Store "}));
    EXPECT_EQ(groups["Application"]["Date"], "240305-140709UTC");
    EXPECT_EQ(groups["Application"]["Is From Store "], "False");
    EXPECT_EQ(Keys(groups["Device"]), kDeviceKeys);
    EXPECT_EQ(groups["Device"]["Resource Culture Key "], "en-US");
    // No task host is running in this test, so the row is present with an empty text.
    EXPECT_EQ(groups["Device"]["Registred Background Tasks "], "");
    EXPECT_EQ(groups["Picture Update Scheduler (Bing)"],
              Json::parse(R"({"IsSyncRequired":"True","DeltaOfNextSync":"12"})"));
    EXPECT_EQ(groups["Picture Provider (Windows Spotlight)"],
              Json::parse(R"({"Endpoint":"https://spotlight.test/","Response":null})"));

    const Json& local = groups["Local Settings State"];
    EXPECT_EQ(local["GeneralSettings.PrivacyMode"], "2");
    // A composite setting is JSON inside a string, so it is compared as text and not as an object.
    // The ampersand stays as it is, without an escape.
    EXPECT_EQ(local["BingSettings.CurrentImage"], R"({"PictureType":1,"Title":"Dawn & dusk","Ratio":1.5})");
    EXPECT_EQ(local["BingSettings.Markets"], R"(["en-US","fr-FR"])");
    // Roaming settings form their own section, while the key is built the same way, from container
    // and name.
    EXPECT_EQ(groups["Roaming Settings State"], Json::parse(R"({"PictureOverlaySettings.IsEnabled":"True"})"));
    EXPECT_EQ(groups["Windows Spotlight DAT"], Json::parse(R"({"Items Counter ":"42"})"));
    const Json& storage = groups["User Storage State"];
    EXPECT_EQ(storage["Bing"], R"(["20240304.jpg","20240305.jpg"])");
    EXPECT_EQ(storage["Empty"], "[]");
    // These are the names given to the two walked roots. Both walks end up in this one section,
    // which is why their folder names can clash.
    EXPECT_TRUE(storage.contains("LocalCache"));
    EXPECT_TRUE(storage.contains("LocalState"));

    // The attachment ran a full health check; nothing failed.
    Set reported = Reported();
    // Building one attachment runs the check once, so a second result would mean that the
    // attachment was built twice.
    EXPECT_EQ(reported.count("HealthCheck.Result"), 1u);
    EXPECT_EQ(reported.count("HealthCheck.Rule.BatterySaver"), 1u);
    for (const auto& label : reported) EXPECT_FALSE(label.starts_with("error:")) << label;
}

TEST_F(FeedbackTicketTest, AReadTicketTakesItsCookieAndAMessageGoesToIt) {
    // Member names match in any case, as "ID" and "title" show, the capital GUID equals kId, and
    // an unknown member holding an array is ignored.
    maker.Route("GET", kTicketPath.c_str(),
                FixtureResponse::Json(QByteArray(R"({"ID":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","title":"Pictures",)"
                                                 R"("Author":"Ann","Link":"/support/tickets/77","Unknown":[1]})")));
    maker.Route("PUT", kTicketPath.c_str(),
                FixtureResponse::Json(R"({"Link":"https://maker.test/support/tickets/77#2"})"));

    auto ticket = Platform::WaitFor(Feedback::GetTicketAsync(kId, kKey));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->Id, kId);
    EXPECT_EQ(ticket->Title, "Pictures");
    EXPECT_EQ(ticket->Author, "Ann");
    ASSERT_TRUE(ticket->Link);
    // A relative link is handed on as it came and is not completed with the server's address.
    EXPECT_EQ(ticket->Link->toString(), "/support/tickets/77");

    // The call takes no key. The server can recognize the sender by the cookie that the read
    // before it stored, so the order of the two calls matters here.
    auto answer = Platform::WaitFor(Feedback::AddMessageIntoTicketAsync(ticket, "  Still \r\nstuck  "));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Link->toString(), "https://maker.test/support/tickets/77#2");

    const std::string cookie = "ticket-" + kIdText + "=" + kKeyText;
    auto reads = maker.RequestsTo(kTicketPath.c_str());
    // The read and the update share one path and differ in their method, so both are found here in
    // the order they were sent.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].method, "GET");
    EXPECT_NE(reads[0].Header("Cookie").toStdString().find(cookie), std::string::npos)
        << reads[0].Header("Cookie").toStdString();
    EXPECT_EQ(reads[1].method, "PUT");
    EXPECT_NE(reads[1].Header("Cookie").toStdString().find(cookie), std::string::npos);
    // The cookie belongs to the server's support path only.
    auto stored = Platform::Http::HttpClient::CookiesFor(QUrl("https://maker.test/api/v1.0/support/x"));
    // Exactly one cookie is stored after both calls. It is sent for a path below the support
    // address and, as the next check shows, not for the update service.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].path(), Feedback::CookiePath);
    EXPECT_TRUE(Platform::Http::HttpClient::CookiesFor(QUrl("https://maker.test/api/v1.0/updates/check")).isEmpty());

    // The message alone, not wrapped; only its text and attachment are filled.
    const Json message = Body(reads[1]);
    // Trimming touches just the two ends: the blank before the line break stays, and the carriage
    // return again becomes a line feed.
    EXPECT_EQ(message["Text"], "Still \n\nstuck");
    // The members are sent as null. The server already knows them from the ticket's creation, and
    // the update must not fill them in again.
    for (const char* member : {"OEM", "Model", "OS", "OSVersion", "Language", "ApplicationVersion",
                               "ApplicationFullVersion", "Email", "Author"})
        EXPECT_TRUE(message[member].is_null()) << member;
    EXPECT_EQ(message["Attachment"]["Name"], "Diagnostic Data");
    // An update carries the same twelve sections as a new ticket.
    EXPECT_EQ(Keys(message["Attachment"]["Data"]).size(), 12u);
}

TEST_F(FeedbackTicketTest, AnswersThatGiveNoTicket) {
    struct Case {
        const char* name;
        enum { Create, Read, Update } operation;
        std::vector<FixtureResponse> answers;
        Set errors;
        std::size_t requests;
    };
    // Three outcomes are told apart. A server error is tried three times and then reported. An
    // answer that arrives but cannot be used is reported after one request, even good JSON under
    // the wrong media type. A 304 on creation or update gives no ticket and no error.
    const std::vector<Case> cases{
        {"creation not modified", Case::Create, {FixtureResponse::Status(304)}, {}, 1},
        {"creation fails three times", Case::Create, {FixtureResponse::Status(500)}, {"error:DBG005"}, 3},
        {"creation answer not JSON", Case::Create, {FixtureResponse::Json("{Link:")}, {"error:DBG005"}, 1},
        {"creation answer not an object", Case::Create, {FixtureResponse::Json("[1]")}, {"error:DBG005"}, 1},
        {"read fails three times", Case::Read, {FixtureResponse::Status(503)}, {"error:DBG006"}, 3},
        {"read answer of another media type",
         Case::Read,
         {FixtureResponse::Bytes(R"({"Id":null})", "text/plain")},
         {"error:DBG006"},
         1},
        {"read answer not JSON", Case::Read, {FixtureResponse::Json("<html>")}, {"error:DBG006"}, 1},
        {"read answer with a broken identifier",
         Case::Read,
         {FixtureResponse::Json(R"({"Id":"nope"})")},
         {"error:DBG006"},
         1},
        {"update fails three times", Case::Update, {FixtureResponse::Status(500)}, {"error:DBG007"}, 3},
        {"update answered 304", Case::Update, {FixtureResponse::Status(304)}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAll();
        maker.ClearRoutes();
        maker.ClearRequests();
        // A new delay object for each case keeps the pauses recorded by an earlier case out of the
        // count below.
        auto waits = std::make_shared<Platform::FakeDelay>();
        Platform::Delay::Set(waits);
        const char* method = c.operation == Case::Create ? "POST" : c.operation == Case::Read ? "GET" : "PUT";
        const std::string path = c.operation == Case::Create ? kCollection : kTicketPath;
        maker.RouteSequence(method, path.c_str(), c.answers);

        // All three operations signal failure through an empty result and not through an
        // exception, so one flag serves them.
        bool gotNone = false;
        if (c.operation == Case::Create) {
            gotNone = !Platform::WaitFor(Feedback::CreateTicketAsync("s", "c", "a", "e@example.test"));
        } else if (c.operation == Case::Read) {
            gotNone = !Platform::WaitFor(Feedback::GetTicketAsync(kId, kKey));
        } else {
            GetTicketResponseModel ticket;
            // The identifier is enough to address the update. The ticket need not have been read
            // before, and the other members stay unset.
            ticket.Id = kId;
            gotNone = !Platform::WaitFor(Feedback::AddMessageIntoTicketAsync(ticket, "c"));
        }
        EXPECT_TRUE(gotNone);
        EXPECT_EQ(maker.RequestsTo(path.c_str()).size(), c.requests);
        // Two pauses of 2 s between three attempts.
        if (c.requests == 3) {
            EXPECT_EQ(waits->Waits(), (std::vector<std::chrono::milliseconds>(2, std::chrono::seconds(2))));
        }
        // Creating and updating also run the health check, whose events are left out here so that
        // just the error codes are compared.
        Set errors;
        for (const auto& label : Reported())
            if (label.starts_with("error:")) errors.insert(label);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(FeedbackTicketTest, ABlankReadAnswerAndAnAbsentTicketGiveNoneQuietly) {
    // A JSON null is a readable answer that holds no ticket, so it gives none without the error
    // code that broken JSON would cause.
    maker.Route("GET", kTicketPath.c_str(), FixtureResponse::Json("null"));
    EXPECT_FALSE(Platform::WaitFor(Feedback::GetTicketAsync(kId, kKey)));

    // An update without a ticket builds the attachment (and so checks the
    // health) but sends nothing.
    EXPECT_FALSE(Platform::WaitFor(Feedback::AddMessageIntoTicketAsync(std::nullopt, "hello")));
    // The one request is the read above, so the update added none.
    EXPECT_TRUE(maker.RequestsTo(kTicketPath.c_str()).size() == 1u);
    Set reported = Reported();
    EXPECT_EQ(reported.count("HealthCheck.Result"), 1u);
    for (const auto& label : reported) EXPECT_FALSE(label.starts_with("error:")) << label;
}

TEST_F(FeedbackTicketTest, AClosedNetworkGateStopsAReadBeforeItsCookie) {
    Brightmere::Test::NetworkManagerMock nm(bus); // offline
    maker.Route("GET", kTicketPath.c_str(), FixtureResponse::Json(R"({"Id":null})"));
    // The gate is checked before anything else is done: no request leaves, no cookie is stored for
    // a ticket that was not read, and nothing is reported.
    EXPECT_FALSE(Platform::WaitFor(Feedback::GetTicketAsync(kId, kKey)));
    EXPECT_TRUE(maker.Requests().empty());
    EXPECT_TRUE(Platform::Http::HttpClient::CookiesFor(QUrl("https://maker.test/api/v1.0/support/x")).isEmpty());
    EXPECT_TRUE(Reported().empty());

    // Without an internet connection the device section says so.
    CreateTicketModel record = FeedbackTestPeer::Initialize();
    const DiagnosticGroup& device = record.Message->Attachment->Data->at("Device");
    // Without a connection there is no cost to describe, and these rows have no value. Names and
    // signal bars below are empty texts instead, a difference the server sees as null against "".
    for (const char* key : {"Network Cost Roaming ", "Network Cost Bkg Usage Restricted ", "Network Cost Type ",
                            "Network Cost Over Data Limit ", "Network Cost Approaching Data Limit "})
        EXPECT_FALSE(device.at(key).has_value()) << key;
    EXPECT_EQ(device.at("Network Names "), QString(""));
    EXPECT_EQ(device.at("Is Network Available "), QString("False"));
    EXPECT_EQ(device.at("Network Signal Bars "), QString(""));
    EXPECT_EQ(device.at("Network Connectivity Level "), QString("None"));
}

TEST_F(FeedbackTicketTest, ASectionThatFailsLeavesTheOthers) {
    struct Case {
        const char* name;
        // Runs after the full set of sources is installed and takes away or replaces just what the
        // case is about.
        std::function<void()> install;
        std::vector<std::string> missing;
        // No value here means that the counter's section is itself missing and must not be looked
        // up.
        std::optional<std::string> counter;
    };
    // A missing counter delegate is no failure: the section stays and shows "0". A scheduler or
    // provider source that is absent or returns nothing does count as one.
    const std::vector<Case> cases{
        {"no scheduler source",
         [] { Feedback::PictureUpdateSchedulersDiagnosticDataAction = nullptr; },
         {"Picture Update Scheduler (Bing)", "Picture Update Scheduler (Windows Spotlight)",
          "Picture Update Scheduler (Slideshow)"},
         "42"},
        {"providers give nothing",
         [] {
             Feedback::PictureProvidersDiagnosticDataAction = []() -> QCoro::Task<std::optional<DiagnosticData>> {
                 co_return std::nullopt;
             };
         },
         {"Picture Provider (Bing)", "Picture Provider (Windows Spotlight)"},
         "42"},
        {"no counter", [] { Feedback::WinSpotlightAlreadyUsedCounterAction = nullptr; }, {}, "0"},
        {"a counter that fails",
         [] {
             Feedback::WinSpotlightAlreadyUsedCounterAction = []() -> QCoro::Task<std::int64_t> {
                 throw Platform::IOException("store gone");
                 // Control never gets here, but the co_return makes the lambda a coroutine. The
                 // exception is then raised when the task is awaited and not when the delegate is
                 // called.
                 co_return 0;
             };
         },
         {"Windows Spotlight DAT"},
         std::nullopt},
        {"one folder name in the cache and the local folder with other files",
         [] {
             // Both trees get a folder "Bing" with different files, which cannot be joined under
             // one name, so the entire storage section is lost. The files stay on disk for the
             // rest of the test, so this case has to be the last.
             for (const QString& file :
                  {Platform::Paths::CacheDir() + "/Bing/a.tmp", Platform::Paths::LocalFolder() + "/Bing/b.jpg"}) {
                 QDir().mkpath(QFileInfo(file).path());
                 QFile(file).open(QIODevice::WriteOnly);
             }
         },
         {"User Storage State"},
         "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallSources(); // every case starts from the full set
        // Clears what the previous case reported, so that the error set below belongs to this case
        // alone.
        ClearAll();
        c.install();
        CreateTicketModel record = FeedbackTestPeer::Initialize();
        const DiagnosticData& data = *record.Message->Attachment->Data;
        // The sections that did not fail must all be there: the first case loses three of twelve
        // and leaves nine.
        EXPECT_EQ(data.size(), 12u - c.missing.size());
        for (const auto& name : c.missing) EXPECT_FALSE(data.contains(QString::fromStdString(name))) << name;
        if (c.counter) {
            EXPECT_EQ(data.at("Windows Spotlight DAT").at("Items Counter "), QString::fromStdString(*c.counter));
        }
        Set errors;
        for (const auto& label : Reported())
            if (label.starts_with("error:")) errors.insert(label);
        // One failing source is reported once, however many sections it would have supplied: the
        // missing schedulers cost three sections and one error.
        EXPECT_EQ(errors, c.missing.empty() ? Set{} : Set{"error:DBG001"});
    }
}

TEST_F(FeedbackTicketTest, WithoutAMakersServerNothingIsSent) {
    MakerServer::SetTestOverride(MakerServer::TestOverride{QString(), std::nullopt});
    GetTicketResponseModel ticket;
    // The ticket has an identifier, so the update cannot end early for want of a ticket as it does
    // in the test above.
    ticket.Id = kId;
    EXPECT_FALSE(Platform::WaitFor(Feedback::CreateTicketAsync("s", "c", "a", "e")));
    EXPECT_FALSE(Platform::WaitFor(Feedback::GetTicketAsync(kId, kKey)));
    EXPECT_FALSE(Platform::WaitFor(Feedback::AddMessageIntoTicketAsync(ticket, "c")));
    EXPECT_TRUE(maker.Requests().empty());
    // There is no health event either, so no attachment was built. An update without a ticket, in
    // contrast, still runs the check.
    EXPECT_TRUE(Reported().empty());
}

TEST_F(FeedbackTicketTest, TheBackgroundTaskRowsAnswerFromTheTaskHost) {
    // No host on the bus: nothing asked, nothing registered.
    {
        // The rows must give an answer even when nobody serves the bus. The record is dropped at
        // the end of the block, before the host starts.
        CreateTicketModel record = FeedbackTestPeer::Initialize();
        const DiagnosticGroup& device = record.Message->Attachment->Data->at("Device");
        EXPECT_EQ(device.at("Background Execution Access Status "), QString("Unspecified"));
        EXPECT_EQ(device.at("Registred Background Tasks "), QString(""));
    }
    Brightmere::Test::TaskHostProcess host(QStringLiteral("/bin/true"));
    // Without a serving host the registrations below would have nowhere to go, so the test stops
    // here.
    ASSERT_TRUE(host.Serving());
    // Two tasks share one entry point and differ by name. The device row lists names, so both
    // appear, joined by a comma without a blank.
    for (const char* name : {"SlideshowBackgroundTask", "SlideshowBackgroundTask_UserPresent"}) {
        Platform::Tasks::BackgroundTaskBuilder b;
        b.Name = QString::fromLatin1(name);
        b.TaskEntryPoint = QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask");
        b.SetTrigger(Platform::Tasks::TimeTrigger{30, false});
        b.Register();
    }
    // A record is a snapshot. The status and the registrations made since the first one show up
    // just in a newly built record.
    CreateTicketModel record = FeedbackTestPeer::Initialize();
    const DiagnosticGroup& device = record.Message->Attachment->Data->at("Device");
    EXPECT_EQ(device.at("Background Execution Access Status "), QString("AlwaysAllowed"));
    EXPECT_EQ(device.at("Registred Background Tasks "),
              QString("SlideshowBackgroundTask,SlideshowBackgroundTask_UserPresent"));

    // Turns background work off in the host itself, so the next answer must come from asking it
    // again and not from a remembered status.
    Platform::Tasks::TaskHostConnection::Call(QStringLiteral("SetBackgroundWorkAllowed"), {false});
    // Assigning to record replaces the data that the reference device points into, so device must
    // not be used from here on. The check below looks the section up afresh.
    record = FeedbackTestPeer::Initialize();
    EXPECT_EQ(record.Message->Attachment->Data->at("Device").at("Background Execution Access Status "),
              QString("DeniedByUser"));
}
