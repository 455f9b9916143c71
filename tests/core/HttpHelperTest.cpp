/*
 * Runs HttpHelper's calls against an HTTP server on the local machine and checks what each call
 * returns or throws, how many requests reached the server and how often the helper paused. The
 * fixture swaps process-wide state for the length of a test: the delay source, the HTTP limits and
 * the host map variable. A test registers routes first, then runs the call to its end through
 * WaitFor or Failure, and last compares the server's request log and the recorded waits with the
 * expected counts. Because both logs grow for the whole test, the table-driven tests clear the
 * request log before each case they count. The gate tests put a mocked network service on the
 * private bus, which is otherwise empty.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Telemetry.h"
#include "platform/Clock.h"
#include "platform/Http/HttpClient.h"
#include "platform/WaitFor.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using namespace std::chrono_literals;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::HttpFixtureServer;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;
using Core::Enums::NetworkConstraint;
using Core::Exceptions::HttpDownloadException;
using Core::Helpers::HttpHelper;
using Core::Helpers::HttpStringContent;
using Platform::Http::HttpClient;
using Platform::Http::HttpStatusCode;

namespace {

class HttpHelperTest : public Brightmere::Test::TempHomeTest {
protected:
    // The limits are saved here before a test can change them, so TearDown puts back the values
    // the test found.
    void SetUp() override {
        TempHomeTest::SetUp();
        bus_.emplace(); // no network service on it: the gate stays open
        // The fake delay records the requested waits, which Pauses() reads later. The fixture
        // keeps a shared pointer to the same object that is installed, so replacing one without
        // the other would leave Pauses() counting the wrong waits.
        delay_ = std::make_shared<Platform::FakeDelay>();
        Platform::Delay::Set(delay_);
        limits_ = HttpClient::Limits();
        server_.emplace();
    }
    // Undoes SetUp roughly in reverse, with the base class last. The limits, the delay and the
    // environment variable belong to the process, so a value left behind would reach the next
    // test. The variable is removed even when the test never set it, which does no harm.
    void TearDown() override {
        server_.reset();
        HttpClient::SetLimits(limits_);
        Platform::Delay::Set(nullptr);
        qunsetenv("BRIGHTMERE_HOST_MAP");
        bus_.reset();
        TempHomeTest::TearDown();
    }

    HttpFixtureServer& Server() { return *server_; }
    // Needs the running server, since its base address is part of the result. It can therefore be
    // used only between SetUp and TearDown.
    QUrl Url(const char* path) const { return QUrl(server_->BaseUrl() + QString::fromLatin1(path)); }
    // Counts the waits since the current fake delay was installed, not since the last call. It
    // also checks that each wait is 2000 ms, so a changed pause length fails the tests that ask
    // for the count.
    std::size_t Pauses() const {
        auto waits = delay_->Waits();
        for (auto w : waits) EXPECT_EQ(w, 2000ms);
        return waits.size();
    }
    std::size_t RequestsTo(const char* path) const { return server_->RequestsTo(path).size(); }

    // The download failure a call ends with; none when it ended otherwise.
    template <typename T>
    std::optional<HttpDownloadException> Failure(QCoro::Task<T>&& task) {
        // Success and an unexpected exception both give an empty result, but only the second marks
        // the test as failed here. Callers must therefore assert the result before they read it,
        // or a call that wrongly succeeded would go unnoticed.
        try {
            Platform::WaitFor(std::move(task));
        } catch (const HttpDownloadException& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another failure: " << e.what();
        }
        return std::nullopt;
    }

    static FixtureResponse Picture(QByteArray body, QByteArray type = "image/jpeg") {
        return FixtureResponse::Bytes(std::move(body), std::move(type));
    }

    std::optional<PrivateBus> bus_;
    std::shared_ptr<Platform::FakeDelay> delay_;
    Platform::Http::HttpLimits limits_;
    std::optional<HttpFixtureServer> server_;
};

// Binding to port 0 lets the system pick a free port. The probe stops listening when it goes out
// of scope, so by the time the caller has the number a connection to it is refused.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST_F(HttpHelperTest, JsonAnswerIsCheckedByItsMediaTypeAlone) {
    struct Case {
        const char* name;
        QByteArray contentType; // empty: no header
        bool passes;
    };
    const Case cases[] = {
        {"plain", "application/json", true},
        {"case and parameters", "Application/JSON; charset=utf-8", true},
        {"text/json", "text/json", false},
        {"html", "text/html", false},
        {"none", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureResponse answer = FixtureResponse::Status(200);
        answer.body = R"({"a":1})";
        // Without this condition the last case would send a header with an empty value instead of
        // no header at all.
        if (!c.contentType.isEmpty()) answer.headers.append(qMakePair(QByteArray("Content-Type"), c.contentType));
        // The same path is used by all the cases, so the log is emptied to make the count of one
        // request below apply to this case alone.
        Server().ClearRequests();
        Server().Route("GET", "/j", answer);
        if (c.passes) {
            EXPECT_EQ(Platform::WaitFor(HttpHelper::GetJsonStringAsync(Url("/j"), 3, NetworkConstraint::Default)),
                      R"({"a":1})");
            continue;
        }
        auto failure = Failure(HttpHelper::GetJsonStringAsync(Url("/j"), 3, NetworkConstraint::Default));
        ASSERT_TRUE(failure);
        // The message names the media type without parameters. For the case with no header the
        // quotes stay empty, as splitting an empty array still gives one empty element.
        EXPECT_EQ(failure->Message(), QStringLiteral("The content type '%1' of the response is not expected!")
                                          .arg(QString::fromLatin1(c.contentType.split(';').first())));
        EXPECT_EQ(RequestsTo("/j"), 1u); // at once, no second attempt
        EXPECT_EQ(failure->StatusCode(), HttpStatusCode::Ok);
    }
    // The fake delay is never replaced in this test, so this covers all the cases together.
    EXPECT_EQ(Pauses(), 0u);
}

TEST_F(HttpHelperTest, AttemptsPausesAndGivingUp) {
    // One row gives the server's answers, the allowed attempts and the outcome. The field for
    // requests also serves as the expected Attempts() of a failure, and an empty status means that
    // no answer was received.
    struct Case {
        const char* name;
        std::vector<int> statuses; // answers in turn, the last repeating
        int maxRetry;
        bool succeeds;
        std::size_t requests;
        std::size_t pauses;
        std::optional<HttpStatusCode> status;
        QString message;
    };
    const QString notSuccessful = "The request is not successfully";
    // Pauses fall between attempts, not after the last one: three failing attempts make two
    // pauses, one attempt makes none. A 503 followed by 200 needs two requests and one pause. The
    // rows for 301 and 302 differ on purpose, as the first uses up its attempts and the second
    // stops after one of five.
    const Case cases[] = {
        {"three failures", {500}, 3, false, 3, 2, HttpStatusCode::InternalServerError, notSuccessful},
        {"second attempt succeeds", {503, 200}, 3, true, 2, 1, std::nullopt, {}},
        {"one attempt", {500}, 1, false, 1, 0, HttpStatusCode::InternalServerError, notSuccessful},
        {"301 is retried", {301}, 2, false, 2, 1, HttpStatusCode::MovedPermanently, notSuccessful},
        {"302 ends at once", {302}, 5, false, 1, 0, HttpStatusCode::Found, "Content not available (found)."},
        {"no attempt at all", {200}, 0, false, 0, 0, std::nullopt, "All download attempts are failed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FixtureResponse> answers;
        // Both redirects point to the same address, which the RedirectUri check below expects.
        // Codes other than 200, 301 and 302 become a plain status answer.
        for (int s : c.statuses) {
            if (s == 200) answers.push_back(FixtureResponse::Json(R"({"ok":true})"));
            else if (s == 301 || s == 302) answers.push_back(FixtureResponse::Redirect("http://elsewhere.test/x", s));
            else answers.push_back(FixtureResponse::Status(s));
        }
        Server().ClearRequests();
        Server().RouteSequence("GET", "/s", answers);
        // A new recorder for each case makes Pauses() start at zero. It has to be stored in the
        // fixture and installed as well, since the first is read and the second is written.
        delay_ = std::make_shared<Platform::FakeDelay>();
        Platform::Delay::Set(delay_);

        if (c.succeeds) {
            auto task = HttpHelper::GetJsonStringAsync(Url("/s"), c.maxRetry, NetworkConstraint::Default);
            EXPECT_EQ(Platform::WaitFor(std::move(task)), R"({"ok":true})");
        } else {
            auto failure = Failure(HttpHelper::GetJsonStringAsync(Url("/s"), c.maxRetry, NetworkConstraint::Default));
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->Message(), c.message);
            EXPECT_EQ(failure->StatusCode(), c.status);
            EXPECT_EQ(failure->Attempts(), int(c.requests));
            EXPECT_EQ(failure->DownloadUri(), Url("/s"));
            // An empty status is unequal to both values, so the row without any attempt skips this
            // check.
            if (c.status == HttpStatusCode::Found || c.status == HttpStatusCode::MovedPermanently) {
                EXPECT_EQ(failure->RedirectUri(), QUrl("http://elsewhere.test/x"));
            }
        }
        EXPECT_EQ(RequestsTo("/s"), c.requests);
        EXPECT_EQ(Pauses(), c.pauses);
    }
}

TEST_F(HttpHelperTest, BlankOrBrokenBodiesAreRetriedThenReportedWithTheirCause) {
    // The media type is right and the body holds nothing but white space, so this gets past the
    // type check and fails on the content.
    Server().Route("GET", "/blank", FixtureResponse::Json("  \n "));
    auto blank = Failure(HttpHelper::GetJsonStringAsync(Url("/blank"), 2, NetworkConstraint::Default));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Message(), "Error: 80131500 Message: Response with no content.");
    EXPECT_EQ(blank->StatusCode(), HttpStatusCode::Ok);
    EXPECT_EQ(RequestsTo("/blank"), 2u);
    // Asserted first because rethrowing a null exception pointer is undefined behaviour.
    ASSERT_TRUE(blank->InnerException()); // the failure met
    EXPECT_THROW(std::rethrow_exception(blank->InnerException()), HttpDownloadException);

    // The full body is 5002 bytes and the server stops after 100, so the transfer breaks in the
    // middle of an answer that began normally with status 200.
    FixtureResponse cut = FixtureResponse::Json(QByteArray(5000, ' ') + "{}");
    cut.cutAfterBytes = 100;
    Server().Route("GET", "/cut", cut);
    auto broken = Failure(HttpHelper::GetJsonStringAsync(Url("/cut"), 2, NetworkConstraint::Default));
    ASSERT_TRUE(broken);
    // Compares the beginning alone, leaving the wording after the code open.
    EXPECT_TRUE(broken->Message().startsWith("Error: 80072EFE Message: ")) << broken->Message().toStdString();
    EXPECT_EQ(RequestsTo("/cut"), 2u);

    // A body over the size cap is refused and never handed out.
    Platform::Http::HttpLimits small = limits_;
    // The body below is 2002 bytes, two brackets around 2000 digits, and so is over this cap. The
    // change is made to a copy, so limits_ still holds the values TearDown needs.
    small.MaxContentBytes = 1000;
    HttpClient::SetLimits(small);
    Server().Route("GET", "/big", FixtureResponse::Json("[" + QByteArray(2000, '1') + "]"));
    auto big = Failure(HttpHelper::GetJsonStringAsync(Url("/big"), 3, NetworkConstraint::Default));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->Message().contains("larger than the limit of 1000 bytes")) << big->Message().toStdString();
    EXPECT_EQ(RequestsTo("/big"), 1u); // the same body would come again: not tried again
    // Adds up the whole test: one pause between the two blank answers, one between the two cut
    // ones and none for the body that was too large.
    EXPECT_EQ(Pauses(), 2u);
}

TEST_F(HttpHelperTest, UnreachableServerAndStalledTransfer) {
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort()));
    auto failure = Failure(HttpHelper::GetJsonStringAsync(refused, 3, NetworkConstraint::Default));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "The server address or name could not be resolved");
    EXPECT_EQ(failure->Attempts(), 3);
    // No answer ever arrived, so there is no status to report. This is how a caller can tell an
    // unreachable server from one that answered with an error.
    EXPECT_FALSE(failure->StatusCode().has_value());
    EXPECT_EQ(failure->DownloadUri(), refused);
    ASSERT_TRUE(failure->InnerException());
    // The outer exception carries the readable message, while the exact error code is found on the
    // inner one.
    EXPECT_EQ(Platform::ToException(failure->InnerException())->HResult(), Platform::Http::ErrorCodes::CannotConnect);
    EXPECT_EQ(Pauses(), 2u);

    Platform::Http::HttpLimits stall = limits_;
    // The server waits 5000 ms before it answers, far longer than the 200 ms allowed without data.
    // One attempt keeps the test short.
    stall.TransferTimeout = 200ms;
    HttpClient::SetLimits(stall);
    FixtureResponse slow = FixtureResponse::Json("{}");
    slow.delayMs = 5000;
    Server().Route("GET", "/slow", slow);
    auto timedOut = Failure(HttpHelper::GetJsonStringAsync(Url("/slow"), 1, NetworkConstraint::Default));
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->Message(), "The server stopped sending: nothing arrived within the transfer time-out");
    EXPECT_EQ(Platform::ToException(timedOut->InnerException())->HResult(),
              Platform::Http::ErrorCodes::TransferTimedOut);
}

// The whole call has one deadline, however many attempts it may still make.
TEST_F(HttpHelperTest, AttemptsStopAtTheWholeRequestDeadline) {
    Platform::Http::HttpLimits limits = limits_;
    // Each busy answer takes 150 ms and the fake pauses take no real time. Attempts can end at
    // about 150, 300 and 450 ms, and a fourth may start before 500 ms, hence the limit of four
    // requests below. All 50 attempts would need 7500 ms.
    limits.RequestTimeout = 500ms;
    HttpClient::SetLimits(limits);
    FixtureResponse busy = FixtureResponse::Status(503);
    busy.delayMs = 150;
    Server().Route("GET", "/busy", busy);
    FixtureResponse slow = FixtureResponse::Json("{}");
    slow.delayMs = 5000;
    Server().Route("GET", "/slow", slow);

    auto failure = Failure(HttpHelper::GetJsonStringAsync(Url("/busy"), 50, NetworkConstraint::Default));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "The request did not complete within 500 ms");
    EXPECT_LE(RequestsTo("/busy"), 4u);
    EXPECT_LT(failure->Attempts(), 50);

    // Cut in the middle of an attempt: a download failure like the others.
    auto cut = Failure(HttpHelper::GetJsonStringAsync(Url("/slow"), 50, NetworkConstraint::Default));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Message(), "The request did not complete within 500 ms");
    // The first attempt is still waiting for its answer when the deadline passes, so no second
    // request is sent.
    EXPECT_EQ(RequestsTo("/slow"), 1u);
}

TEST_F(HttpHelperTest, BackgroundTaskGivesUpOnAnUnreachableServerAfterTwoAttempts) {
    // The source given here is what changes the outcome. Five attempts are allowed, yet the call
    // ends after two, while the same kind of refused address uses all three of its attempts in
    // UnreachableServerAndStalledTransfer.
    Core::Telemetry::Initialize(Core::Enums::TelemetrySource::BackgroundTask, QStringLiteral("TestTask"));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort()));
    auto failure = Failure(HttpHelper::GetJsonStringAsync(refused, 5, NetworkConstraint::Default));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Attempts(), 2);
    EXPECT_EQ(Pauses(), 1u);
}

TEST_F(HttpHelperTest, PostAndPut) {
    // The handler compares the raw body, so text sent in another encoding than UTF-8 would get a
    // 400 and make the call fail.
    Server().RouteHandler("POST", "/t", [](const auto& r) {
        return r.body == R"({"n":"é"})" ? FixtureResponse::Json(R"({"id":"1"})", 201) : FixtureResponse::Status(400);
    });
    auto created = Platform::WaitFor(
        HttpHelper::PostAsync(Url("/t"), HttpStringContent{QString::fromUtf8(R"({"n":"é"})"), "application/json"}, 3,
                              NetworkConstraint::NetworkAvailability));
    EXPECT_EQ(created.StatusCode, HttpStatusCode::Created);
    EXPECT_TRUE(created.IsSuccessStatusCode);
    EXPECT_EQ(created.Body, R"({"id":"1"})");
    // The caller passed the media type alone; the charset is added on the way out.
    EXPECT_EQ(Server().RequestsTo("/t").back().Header("Content-Type"), "application/json; charset=utf-8");

    // A 304 comes back as a normal result and is not thrown, although IsSuccessStatusCode is
    // false. Callers have to look at the status themselves to tell it from a 2xx answer.
    FixtureResponse notModified = FixtureResponse::Status(304);
    Server().Route("PUT", "/t/1", notModified);
    auto same = Platform::WaitFor(
        HttpHelper::PutAsync(Url("/t/1"), HttpStringContent{"{}", "application/json"}, 3, NetworkConstraint::Default));
    EXPECT_EQ(same.StatusCode, HttpStatusCode::NotModified);
    EXPECT_FALSE(same.IsSuccessStatusCode);
    EXPECT_EQ(Server().RequestsTo("/t/1").back().method, "PUT");

    Server().Route("POST", "/fail", FixtureResponse::Status(500));
    auto failure = Failure(HttpHelper::PostAsync(Url("/fail"), HttpStringContent{"{}", "application/json"}, 3,
                                                 NetworkConstraint::Default));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->StatusCode(), HttpStatusCode::InternalServerError);
    // A failed POST is sent again just like a GET, so the same body can reach a server several
    // times.
    EXPECT_EQ(RequestsTo("/fail"), 3u);
    EXPECT_EQ(Pauses(), 2u);
}

TEST_F(HttpHelperTest, PictureContentChecks) {
    const QByteArray jpeg = "\xFF\xD8\xFF\xE0 picture bytes";
    // Maps two host names to the one local server. The addresses passed to the helper keep their
    // own host, which is what lets the cases differ by host while sharing the same routes.
    qputenv(
        "BRIGHTMERE_HOST_MAP",
        ("https://img.akamaized.test=" + Server().BaseUrl() + ";https://plain.test=" + Server().BaseUrl()).toUtf8());
    FixtureResponse blob = Picture(jpeg, "application/octet-stream");
    blob.headers.append(qMakePair(QByteArray("x-ms-blob-type"), QByteArray("blockblob")));
    Server().Route("GET", "/jpeg", Picture(jpeg));
    // The upper-case type shows that the check for pictures ignores case.
    Server().Route("GET", "/svg", Picture(jpeg, "IMAGE/svg+xml"));
    Server().Route("GET", "/octet", Picture(jpeg, "application/octet-stream"));
    Server().Route("GET", "/blob", blob);
    Server().Route("GET", "/empty", Picture({}));
    struct Case {
        const char* url;
        bool passes;
        std::size_t requests;
    };
    // The octet-stream rows cover the four combinations of host and blob header, and only the one
    // with both passes. A wrong type ends the call after one request, while an empty body uses all
    // three attempts.
    const Case cases[] = {
        {"https://plain.test/jpeg", true, 1},         {"https://plain.test/svg", true, 1},
        {"https://plain.test/octet", false, 1}, // an ordinary host: refused at once
        {"https://plain.test/blob", false, 1},  // the blob header alone does not do
        {"https://img.akamaized.test/blob", true, 1}, {"https://img.akamaized.test/octet", false, 1},
        {"https://plain.test/empty", false, 3}, // retried
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Server().ClearRequests();
        auto task = HttpHelper::GetPictureStreamAsync(QUrl(c.url), false, 3, NetworkConstraint::Default);
        if (c.passes) EXPECT_EQ(Platform::WaitFor(std::move(task)), jpeg);
        else EXPECT_TRUE(Failure(std::move(task)));
        // Counts requests to any path, which is exact here because the log was cleared for the
        // case.
        EXPECT_EQ(Server().Requests().size(), c.requests);
    }

    // bypassException: the first failed attempt ends the call.
    Server().ClearRequests();
    auto bypassed = Failure(
        HttpHelper::GetPictureStreamAsync(QUrl("https://plain.test/empty"), true, 3, NetworkConstraint::Default));
    ASSERT_TRUE(bypassed);
    EXPECT_EQ(bypassed->Attempts(), 1);
    // The same address took three requests in the table above, so the flag alone makes the
    // difference.
    EXPECT_EQ(Server().Requests().size(), 1u);
}

TEST_F(HttpHelperTest, DownloadReplacesTheFileOnlyWhenComplete) {
    const QString folder = Home().MakeDir("pictures");
    const QString target = folder + "/p.jpg";
    const QByteArray jpeg(20000, 'j');
    // Hidden and system files are listed too, so a temporary file left under a dotted name would
    // also be seen.
    auto filesIn = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };

    Server().Route("GET", "/ok", Picture(jpeg));
    {
        // The inner block closes the file before the download starts. The call must cope with a
        // target that already exists and replace its content.
        QFile empty(target); // callers hand over a file they just created empty
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    Platform::WaitFor(HttpHelper::DownloadPictureAsync(Url("/ok"), target, false, 2, NetworkConstraint::Default));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), jpeg);
    EXPECT_EQ(filesIn(), QStringList{"p.jpg"});

    FixtureResponse cut = Picture(jpeg);
    // Half of the 20000 bytes arrive, so this fails during the transfer, while the page at /html
    // arrives whole and is refused for its type.
    cut.cutAfterBytes = 10000;
    Server().Route("GET", "/cut", cut);
    Server().Route("GET", "/html", FixtureResponse::Bytes("<html/>", "text/html"));
    // A second name that does not exist yet. After both failures the folder must still list p.jpg
    // alone, so not even an empty q.jpg may appear.
    const QString other = folder + "/q.jpg";
    for (const char* path : {"/cut", "/html"}) {
        SCOPED_TRACE(path);
        auto failure =
            Failure(HttpHelper::DownloadPictureAsync(Url(path), other, false, 2, NetworkConstraint::Default));
        ASSERT_TRUE(failure);
        EXPECT_EQ(filesIn(), QStringList{"p.jpg"}); // nothing half-written, no temporary file left
    }

    // A folder that cannot be written into: the write failure passes through.
    EXPECT_THROW(Platform::WaitFor(HttpHelper::DownloadPictureAsync(Url("/ok"), folder + "/missing/p.jpg", false, 1,
                                                                    NetworkConstraint::Default)),
                 Platform::IOException);
}

TEST_F(HttpHelperTest, EndpointTest) {
    Server().Route("GET", "/json", FixtureResponse::Json("{}"));
    Server().Route("GET", "/html", FixtureResponse::Bytes("<html/>", "text/html"));
    Server().Route("GET", "/missing", FixtureResponse::Status(404));
    struct Case {
        QUrl url;
        // Empty when no answer came at all, as with the closed port. An answer with an error
        // status gives that status instead of an exception.
        std::optional<HttpStatusCode> expected;
    };
    const Case cases[] = {
        {Url("/json"), HttpStatusCode::Ok},
        {Url("/html"), HttpStatusCode::Ok}, // the status of the rejected answer
        {Url("/missing"), HttpStatusCode::NotFound},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort())), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(Platform::WaitFor(HttpHelper::TestAvilabilityEndpointAsync(c.url)), c.expected);
    }
    // The call takes no number of attempts, and a 404 shows that it makes three by itself.
    EXPECT_EQ(RequestsTo("/missing"), 3u);
}

TEST_F(HttpHelperTest, QueryDictionary) {
    struct Case {
        const char* url;
        std::vector<std::pair<QString, QString>> expected;
    };
    // In the first row %20 is decoded, a key without a value gets an empty one and the pair
    // without a key is dropped. In the fourth, the plus sign stays, the empty pair is skipped, the
    // value of b ends at the second equals sign and the fragment is ignored.
    const Case cases[] = {
        {"https://a.test/p?id=a%20b&flag&=x&mkt=en-US", {{"id", "a b"}, {"flag", ""}, {"mkt", "en-US"}}},
        {"https://a.test/p", {}},
        {"https://a.test/p?", {}},
        {"https://a.test/p?a=1+2&&b=x=y#frag=3", {{"a", "1+2"}, {"b", "x"}}},
        {"https://a.test/th?id=OHR.Falls_EN-US123_1920x1080.jpg&rf=x",
         {{"id", "OHR.Falls_EN-US123_1920x1080.jpg"}, {"rf", "x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto dictionary = HttpHelper::QueryDictionary(QUrl(c.url));
        // Copied into a vector so that the comparison covers the order of the pairs as well as
        // their content.
        std::vector<std::pair<QString, QString>> got(dictionary.begin(), dictionary.end());
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_THROW(HttpHelper::QueryDictionary(QUrl()), Platform::ArgumentNullException);
    EXPECT_THROW(HttpHelper::QueryDictionary(QUrl("https://a.test/?k=1&k=2")), Platform::ArgumentException);
}

TEST_F(HttpHelperTest, CookieSetOnceTravelsWithLaterRequests) {
    qputenv("BRIGHTMERE_HOST_MAP", ("https://maker.test=" + Server().BaseUrl()).toUtf8());
    Server().Route("GET", "/api/v1.0/support/w7kqzr/42", FixtureResponse::Json(R"({"Id":"42"})"));
    // The cookie is given for a host and a path prefix, and the address requested below lies under
    // both. It is still sent although the host map leads the request to the local server.
    HttpHelper::SetCookieValue("ticket-42", "maker.test", "/api/v1.0/support", "secret");
    Platform::WaitFor(HttpHelper::GetJsonStringAsync(QUrl("https://maker.test/api/v1.0/support/w7kqzr/42"), 3,
                                                     NetworkConstraint::NetworkAvailability));
    EXPECT_EQ(Server().RequestsTo("/api/v1.0/support/w7kqzr/42").back().Header("Cookie"), "ticket-42=secret");
}

TEST_F(HttpHelperTest, ClosedGateSendsNothing) {
    // A local of the test, so it is gone before TearDown destroys the bus it was built on.
    NetworkManagerMock nm(*bus_); // starts offline
    Server().Route("GET", "/j", FixtureResponse::Json("{}"));
    Server().Route("GET", "/p", Picture("x"));

    auto json = Failure(HttpHelper::GetJsonStringAsync(Url("/j"), 3, NetworkConstraint::NetworkAvailability));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Message(), "All download attempts are failed!");
    // Attempts are counted although nothing was sent, so this number can be higher than the
    // requests the server saw.
    EXPECT_EQ(json->Attempts(), 3);
    EXPECT_FALSE(json->StatusCode().has_value());
    EXPECT_EQ(json->DownloadUri(), Url("/j"));
    EXPECT_FALSE(json->HasInternetAccess());
    EXPECT_EQ(Pauses(), 3u); // one after every attempt, the last included

    auto download = Failure(
        HttpHelper::DownloadPictureAsync(Url("/p"), Home().Root() + "/p.jpg", false, 3, NetworkConstraint::Default));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->Message(), "All download attempts are failed!");
    // Unlike the JSON call above, the download gives up after one attempt of three and adds no
    // pause, which is why the total stays at three.
    EXPECT_EQ(download->Attempts(), 1);
    EXPECT_EQ(Pauses(), 3u); // at once
    EXPECT_FALSE(QFile::exists(Home().Root() + "/p.jpg"));

    EXPECT_FALSE(Platform::WaitFor(HttpHelper::TestAvilabilityEndpointAsync(Url("/j"))).has_value());
    EXPECT_TRUE(Server().Requests().empty());

    // A cellular connection the user does not allow closes the default gate only.
    Core::Device::IsAllowToUseCellularConnectionAction = [] { return false; };
    nm.Cellular();
    // Waits until Device reports the change made through the mock, for at most ten seconds. Going
    // on too early would test the offline state again, and the refusal expected next would prove
    // nothing about cellular connections.
    QDeadlineTimer settled(10000);
    while (!Core::Device::HasWwanConnection() && !settled.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(Failure(HttpHelper::GetJsonStringAsync(Url("/j"), 1, NetworkConstraint::Default)));
    EXPECT_EQ(Platform::WaitFor(HttpHelper::GetJsonStringAsync(Url("/j"), 1, NetworkConstraint::Internet)), "{}");
    // The delegate belongs to Device and not to this fixture, so it is cleared by hand.
    Core::Device::IsAllowToUseCellularConnectionAction = nullptr;
}
