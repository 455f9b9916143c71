#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/Http/HttpClient.h"
#include "platform/WaitFor.h"
#include "tests/support/HttpFixtureServer.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Http;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::HttpFixtureServer;

namespace {

// Gives each test a server of its own, so recorded requests and routes do not carry over from one
// test to the next.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The limits are static in HttpClient. Tests start from this copy when they change a
        // single value, and TearDown puts it back even after a failed assertion.
        saved_ = HttpClient::Limits();
        qunsetenv("BRIGHTMERE_HOST_MAP");
    }
    void TearDown() override {
        HttpClient::SetLimits(saved_);
        qunsetenv("BRIGHTMERE_HOST_MAP");
    }
    void MapHost(const char* from) {
        qputenv("BRIGHTMERE_HOST_MAP",
                QByteArray("https://other.test=http://127.0.0.1:1;") + from + "=" + server_.BaseUrl().toUtf8());
    }
    HttpRequestMessage Get(const QString& path) {
        HttpRequestMessage r;
        r.RequestUri = QUrl(server_.BaseUrl() + path);
        return r;
    }
    // By default the body is read before this returns, so a failure in the body is thrown here.
    // With ResponseHeadersRead it only comes out of ReadContentAsync, which is why many tests try
    // both ways.
    HttpResponse Send(HttpRequestMessage r, HttpCompletionOption o = HttpCompletionOption::ResponseContentRead) {
        return WaitFor(HttpClient::SendAsync(std::move(r), o));
    }

    HttpFixtureServer server_;
    HttpLimits saved_;
};

// The failure a call ends with: its type name and code ("" when it succeeded).
template <typename F>
std::pair<QString, qint32> FailureOf(F&& call) {
    // Only the platform's Exception is turned into a result. Anything else passes through and
    // fails the test as an unexpected exception.
    try {
        call();
    } catch (const Exception& e) {
        return {e.TypeName(), e.HResult()};
    }
    return {QString(), 0};
}

// Computes the CRC-32 that ends a gzip stream, bit by bit and without a table, which is fast
// enough for test data. Empty input gives 0, as the start value is inverted again at the end.
std::uint32_t Crc32(const QByteArray& data) {
    std::uint32_t crc = 0xffffffffu;
    for (char c : data) {
        crc ^= std::uint8_t(c);
        // The bracket 0u - (crc & 1u) is a mask: all ones when the lowest bit is set, zero
        // otherwise. The polynomial is thus applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void AppendLittleEndian(QByteArray& out, std::uint32_t value) {
    // Lowest byte first, whatever the byte order of the machine: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xff));
}

// The gzip form of `data`, as a server sends it with "Content-Encoding: gzip".
QByteArray Gzip(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 9).mid(4); // without Qt's length prefix
    // The length is given because the header contains zero bytes, at the first of which a plain C
    // string would end. The flags byte is zero, so no optional fields stand between header and
    // data.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // zlib puts 2 bytes before the deflate data and a 4-byte check after it, hence the 6 bytes
    // less: a zlib stream of 100 bytes gives 94 bytes of raw deflate.
    out += zlib.mid(2, zlib.size() - 6); // the raw deflate stream between zlib's header and check
    // The gzip trailer is the CRC of the unpacked data followed by its length, 8 bytes in all; the
    // deflate case further down counts on that size.
    AppendLittleEndian(out, Crc32(data));
    AppendLittleEndian(out, std::uint32_t(data.size()));
    return out;
}

} // namespace

TEST_F(HttpClientTest, GivesStatusHeadersAndBodyInBothCompletionModes) {
    server_.Route("GET", "/a", FixtureResponse::Json(R"({"x":1})", 201));
    HttpResponse whole = Send(Get("/a"));
    EXPECT_EQ(whole.Message().Status(), 201);
    EXPECT_EQ(whole.Message().MediaType(), "application/json");
    EXPECT_EQ(whole.Message().RequestUri, QUrl(server_.BaseUrl() + "/a"));
    EXPECT_EQ(WaitFor(whole.ReadContentAsync()), R"({"x":1})");

    // This mode returns once the headers are there. Reading the body afterwards must give the same
    // bytes as the other mode, and a second read must not come back empty.
    HttpResponse headers = Send(Get("/a"), HttpCompletionOption::ResponseHeadersRead);
    EXPECT_EQ(headers.Message().Status(), 201);
    EXPECT_EQ(WaitFor(headers.ReadContentAsync()), R"({"x":1})");
    EXPECT_EQ(WaitFor(headers.ReadContentAsync()), R"({"x":1})"); // read again

    server_.Route("POST", "/p", FixtureResponse::Status(500));
    HttpRequestMessage post = Get("/p");
    post.Method = "POST";
    post.Content = R"({"a":true})";
    post.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    EXPECT_EQ(Send(post).Message().Status(), 500); // an error status is an answer, not a failure
    auto recorded = server_.RequestsTo("/p");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].body, R"({"a":true})");
    EXPECT_EQ(recorded[0].Header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, RedirectsComeBackUnlessFollowingIsAsked) {
    server_.Route("GET", "/r", FixtureResponse::Redirect("/a", 302));
    server_.Route("POST", "/see", FixtureResponse::Redirect("/a", 303));
    server_.Route("GET", "/a", FixtureResponse::Json("{}"));
    // Points at itself, so following it can never reach an answer.
    server_.Route("GET", "/loop", FixtureResponse::Redirect("/loop", 307));

    HttpResponse kept = Send(Get("/r"));
    EXPECT_EQ(kept.Message().Status(), 302);
    // Location is handed over as the server sent it, still relative; it is not resolved against
    // the request's address.
    EXPECT_EQ(kept.Message().Location(), QUrl("/a"));
    // Following is off unless the message asks for it, so the target must not have seen a request.
    EXPECT_TRUE(server_.RequestsTo("/a").empty());

    HttpRequestMessage follow = Get("/r");
    follow.FollowRedirects = true;
    EXPECT_EQ(Send(follow).Message().Status(), 200);
    EXPECT_EQ(server_.RequestsTo("/a").size(), 1u);

    HttpRequestMessage post = Get("/see");
    post.Method = "POST";
    post.Content = "x";
    post.FollowRedirects = true;
    // A 303 says to fetch the result with GET, whatever the first method was. The checks below
    // look at the final address and at the method the target recorded.
    HttpResponse seen = Send(post);
    EXPECT_EQ(seen.Message().Status(), 200);
    EXPECT_EQ(seen.Message().RequestUri, QUrl(server_.BaseUrl() + "/a"));
    EXPECT_EQ(server_.RequestsTo("/a").back().method, "GET");

    HttpRequestMessage loop = Get("/loop");
    loop.FollowRedirects = true;
    // The client has to give up by itself here, and the endless chain must show up as a failed
    // redirect, not as a time-out.
    EXPECT_EQ(FailureOf([&] { Send(loop); }),
              std::make_pair(QStringLiteral("HttpTransportException"), ErrorCodes::RedirectFailed));
}

// What the caller sends (its credentials, cookies, body) never reaches another
// server through a redirect, whichever part of the address changes.
TEST_F(HttpClientTest, RedirectsToAnotherServerAreRefused) {
    HttpFixtureServer elsewhere;
    // This server can answer at "/a", so a redirect wrongly followed to it would succeed and be
    // recorded, rather than fail for some other reason and look refused.
    elsewhere.Route("GET", "/a", FixtureResponse::Json("{}"));
    elsewhere.Route("POST", "/a", FixtureResponse::Json("{}"));
    MapHost("https://trusted.test");
    // Appends to what MapHost has just set; calling MapHost again would overwrite the first
    // mapping.
    qputenv("BRIGHTMERE_HOST_MAP", qgetenv("BRIGHTMERE_HOST_MAP") +
                                       ";https://other.test=" + elsewhere.BaseUrl().toUtf8() +
                                       ";http://trusted.test=" + elsewhere.BaseUrl().toUtf8());
    HttpClient::SetCookie([] {
        QNetworkCookie c("session", "secret");
        c.setDomain("trusted.test");
        c.setPath("/");
        return c;
    }());
    const char* targets[] = {"https://other.test/a", "http://trusted.test/a", "https://trusted.test:8443/a"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        server_.Route("GET", "/r", FixtureResponse::Redirect(target, 302));
        // A 307 keeps method and body, so following it would pass on the POST's content too, which
        // a 302 need not do.
        server_.Route("POST", "/r", FixtureResponse::Redirect(target, 307));
        for (const char* method : {"GET", "POST"}) {
            HttpRequestMessage r;
            r.Method = method;
            r.RequestUri = QUrl("https://trusted.test/r");
            r.Headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer secret")));
            if (r.Method == "POST") r.Content = "secret body";
            r.FollowRedirects = true;
            // Every one of the six combinations has to end in the redirect failure; being given
            // the 302 or 307 as an answer is not enough when following was asked for.
            EXPECT_EQ(FailureOf([&] { Send(r); }),
                      std::make_pair(QStringLiteral("HttpTransportException"), ErrorCodes::RedirectFailed));
        }
    }
    EXPECT_TRUE(elsewhere.Requests().empty());

    // On the same server the request goes on as it was.
    server_.Route("GET", "/r", FixtureResponse::Redirect("/a", 302));
    // The counter-check: a relative target stays on the same scheme, host and port, so the
    // refusals above are not just a client that follows nothing.
    server_.Route("GET", "/a", FixtureResponse::Json("{}"));
    HttpRequestMessage same;
    same.RequestUri = QUrl("https://trusted.test/r");
    same.Headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer secret")));
    same.FollowRedirects = true;
    EXPECT_EQ(Send(same).Message().Status(), 200);
    ASSERT_EQ(server_.RequestsTo("/a").size(), 1u);
    // The header the caller set has to survive the hop when the server stays the same.
    EXPECT_EQ(server_.RequestsTo("/a")[0].Header("Authorization"), "Bearer secret");
}

TEST_F(HttpClientTest, HostMapMovesMappedHostsOnly) {
    struct Case {
        const char* map;
        const char* url;
        const char* expected;
    };
    // A match needs the same scheme, host and port, where a missing port counts as the scheme's
    // default, so ":443" matches a plain https address. Path, query and fragment are carried over
    // behind the target's own path: "/base/" and "/x" give "/base/x" with a single slash. Entries
    // that cannot be read are skipped and do not spoil those after them.
    const Case cases[] = {
        {"https://a.test=http://127.0.0.1:9", "https://a.test/x/y?q=1#f", "http://127.0.0.1:9/x/y?q=1#f"},
        {"https://a.test=http://127.0.0.1:9", "https://A.TEST/x", "http://127.0.0.1:9/x"},
        {"https://a.test=http://127.0.0.1:9", "http://a.test/x", "http://a.test/x"},   // other scheme
        {"https://a.test=http://127.0.0.1:9", "https://b.test/x", "https://b.test/x"}, // other host
        {"https://a.test=http://127.0.0.1:9/base/", "https://a.test/x", "http://127.0.0.1:9/base/x"},
        {"https://a.test:8443=http://127.0.0.1:9", "https://a.test/x", "https://a.test/x"}, // other port
        {"https://a.test:443=http://127.0.0.1:9", "https://a.test/x", "http://127.0.0.1:9/x"},
        {"garbage;=x;https://a.test=http://127.0.0.1:9", "https://a.test/x", "http://127.0.0.1:9/x"},
        {"", "https://a.test/x", "https://a.test/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // Changing the variable between calls is enough, so the map must be read anew and not kept
        // from the first use.
        qputenv("BRIGHTMERE_HOST_MAP", c.map);
        EXPECT_EQ(HttpClient::MapAddress(QUrl(c.url)).toString(), c.expected);
    }

    // Only this machine is reached: an entry aiming anywhere else is ignored,
    // with a warning of the network area, and the address stays as it was.
    struct Guarded {
        const char* map;
        const char* url;
        const char* expected;
        // How many entries are expected to be reported as ignored while this one address is
        // mapped.
        int warnings;
    };
    const Guarded loopbackOnly[] = {
        {"https://a.test=http://127.0.0.1:9", "https://a.test/x", "http://127.0.0.1:9/x", 0},
        {"https://a.test=http://127.8.9.10:9", "https://a.test/x", "http://127.8.9.10:9/x", 0},
        {"https://a.test=http://[::1]:9", "https://a.test/x", "http://[::1]:9/x", 0},
        {"https://a.test=http://LocalHost:9", "https://a.test/x", "http://localhost:9/x", 0},
        {"https://a.test=http://10.0.0.1:9", "https://a.test/x", "https://a.test/x", 1},
        {"https://a.test=http://evil.example:80", "https://a.test/x", "https://a.test/x", 1},
        {"https://a.test=http://localhost.evil.example", "https://a.test/x", "https://a.test/x", 1},
        {"https://a.test=http://128.0.0.1:9", "https://a.test/x", "https://a.test/x", 1},
        {"https://a.test=http://[::2]:9", "https://a.test/x", "https://a.test/x", 1},
        {"https://b.test=http://192.0.2.1:9", "https://a.test/x", "https://a.test/x", 0}, // not asked for
        {"https://a.test=http://192.0.2.1:9;https://a.test=http://127.0.0.1:7", "https://a.test/x",
         "http://127.0.0.1:7/x", 1},
    };
    // Static because Qt takes a plain function pointer as handler: the lambda can capture nothing,
    // but it may use a static variable.
    static QStringList warnings;
    for (const auto& c : loopbackOnly) {
        SCOPED_TRACE(c.map);
        qputenv("BRIGHTMERE_HOST_MAP", c.map);
        warnings.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                // Warnings of other categories are left out, so unrelated messages from Qt cannot
                // change the count. The category may be null and is tested first.
                if (type == QtWarningMsg && context.category &&
                    QLatin1String(context.category) == QLatin1String("brightmere.platform.network"))
                    warnings.append(message);
            });
        const QString mapped = HttpClient::MapAddress(QUrl(c.url)).toString();
        // The former handler is back before the checks, so messages printed from then on take
        // their usual way.
        qInstallMessageHandler(previous);
        EXPECT_EQ(mapped, c.expected);
        EXPECT_EQ(warnings.size(), c.warnings) << warnings.join("\n").toStdString();
    }

    // A followed redirect to a mapped host is mapped too.
    MapHost("https://maker.test");
    server_.Route("GET", "/start", FixtureResponse::Redirect("https://maker.test/a", 301));
    server_.Route("GET", "/a", FixtureResponse::Json("{}"));
    HttpRequestMessage r;
    r.RequestUri = QUrl("https://maker.test/start");
    r.FollowRedirects = true;
    HttpResponse response = Send(r);
    EXPECT_EQ(response.Message().Status(), 200);
    // The response names the address the caller knows, not the loopback address that was really
    // contacted.
    EXPECT_EQ(response.Message().RequestUri, QUrl("https://maker.test/a"));
}

TEST_F(HttpClientTest, CookiesMatchTheCallersHostAndPath) {
    MapHost("https://cookies.test");
    server_.Route("GET", "/api/v1/support/x", FixtureResponse::Json("{}"));
    server_.Route("GET", "/other", FixtureResponse::Json("{}"));
    FixtureResponse setter = FixtureResponse::Json("{}");
    // Without a Domain attribute the cookie belongs to the host that set it, which must be the
    // host in the caller's address.
    setter.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc; Path=/")));
    server_.Route("GET", "/login", setter);

    QNetworkCookie ticket("ticket-7", "key-1");
    ticket.setDomain("cookies.test");
    ticket.setPath("/api/v1/support");
    HttpClient::SetCookie(ticket);
    ticket.setValue("key-2"); // same name, domain and path: replaces
    HttpClient::SetCookie(ticket);

    HttpRequestMessage r;
    r.RequestUri = QUrl("https://cookies.test/api/v1/support/x");
    Send(r);
    // The request's path lies below the cookie's path "/api/v1/support", so it is sent, once and
    // with the newer value.
    EXPECT_EQ(server_.RequestsTo("/api/v1/support/x").back().Header("Cookie"), "ticket-7=key-2");
    r.RequestUri = QUrl("https://cookies.test/other");
    Send(r);
    // The host is right but "/other" is not below the cookie's path. Header gives an empty value
    // when the request had no such header.
    EXPECT_EQ(server_.RequestsTo("/other").back().Header("Cookie"), "");

    r.RequestUri = QUrl("https://cookies.test/login");
    Send(r);
    r.RequestUri = QUrl("https://cookies.test/other");
    Send(r);
    // The cookie from the login has the path "/" and therefore goes to "/other"; the ticket still
    // does not.
    EXPECT_EQ(server_.RequestsTo("/other").back().Header("Cookie"), "session=abc");
    // Kept under the caller's host, not the loopback address it was mapped to.
    EXPECT_TRUE(HttpClient::CookiesFor(QUrl(server_.BaseUrl() + "/other")).isEmpty());
}

TEST_F(HttpClientTest, TimeOutsEndTheRequest) {
    FixtureResponse slow = FixtureResponse::Json("{}");
    // Far beyond the 200 ms allowed below, so only a time-out can end these requests early.
    slow.delayMs = 5000;
    server_.Route("GET", "/slow", slow);

    HttpLimits limits = saved_;
    // This limit lies in the transport and ends in a transport failure with its own code, whereas
    // the message's own Timeout further down ends in HttpTimeoutException. Callers can tell the
    // two apart.
    limits.TransferTimeout = std::chrono::milliseconds(200);
    HttpClient::SetLimits(limits);
    EXPECT_EQ(FailureOf([&] { Send(Get("/slow")); }),
              std::make_pair(QStringLiteral("HttpTransportException"), ErrorCodes::TransferTimedOut));

    // The short transfer limit is taken away first; otherwise it could fire before the message's
    // own time-out and hide it.
    HttpClient::SetLimits(saved_);
    HttpRequestMessage r = Get("/slow");
    r.Timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(FailureOf([&] { Send(r); }).first, "HttpTimeoutException");
}

TEST_F(HttpClientTest, SlowServersAreCutOff) {
    FixtureResponse drip = FixtureResponse::Bytes(QByteArray(400, 'x'), "image/jpeg");
    // One byte every 50 ms is 20 bytes a second, and the 400 bytes would take 20 seconds. A
    // time-out on silence never fires here; only the minimum rate does.
    drip.dripEveryMs = 50; // every byte restarts the stall timer
    server_.Route("GET", "/drip", drip);
    FixtureResponse late = FixtureResponse::Json("{}");
    late.delayMs = 5000;
    server_.Route("GET", "/late", late);
    server_.Route("GET", "/fast", FixtureResponse::Bytes(QByteArray(400000, 'x'), "image/jpeg"));

    HttpLimits limits = saved_;
    limits.MinimumBytesPerSecond = 1000;
    // The rate is not held against a transfer during its first 300 ms, so a slow start alone is
    // not a failure.
    limits.RateGracePeriod = std::chrono::milliseconds(300);
    HttpClient::SetLimits(limits);
    EXPECT_EQ(FailureOf([&] { Send(Get("/drip")); }),
              std::make_pair(QStringLiteral("HttpTransportException"), ErrorCodes::TransferTimedOut));
    // The headers arrive in time, so this call succeeds and the failure only shows when the body
    // is read.
    HttpResponse headers = Send(Get("/drip"), HttpCompletionOption::ResponseHeadersRead);
    EXPECT_EQ(FailureOf([&] { WaitFor(headers.ReadContentAsync()); }).first, "HttpTransportException");
    // The same limits must let a large but quick body through complete.
    EXPECT_EQ(WaitFor(Send(Get("/fast")).ReadContentAsync()).size(), 400000);

    // A request that sets no time-out of its own still has one.
    limits = saved_;
    // Set in the limits and not on the message: "/late" sends nothing for 5 seconds, and the
    // general limit of 300 ms has to end the wait.
    limits.RequestTimeout = std::chrono::milliseconds(300);
    HttpClient::SetLimits(limits);
    EXPECT_EQ(FailureOf([&] { Send(Get("/late")); }).first, "HttpTimeoutException");
}

TEST_F(HttpClientTest, BodyOverTheCapIsRefused) {
    server_.Route("GET", "/big", FixtureResponse::Bytes(QByteArray(4096, 'x'), "image/jpeg"));
    server_.Route("GET", "/small", FixtureResponse::Bytes(QByteArray(1024, 'x'), "image/jpeg"));
    HttpLimits limits = saved_;
    // The cap is inclusive: a body of exactly 1024 bytes is accepted below, the one of 4096 is
    // refused.
    limits.MaxContentBytes = 1024;
    HttpClient::SetLimits(limits);

    EXPECT_EQ(FailureOf([&] { Send(Get("/big")); }).first, "HttpContentTooLargeException");
    HttpResponse headers = Send(Get("/big"), HttpCompletionOption::ResponseHeadersRead);
    EXPECT_EQ(headers.Message().Status(), 200); // the headers still tell what came
    EXPECT_EQ(FailureOf([&] { WaitFor(headers.ReadContentAsync()); }).first, "HttpContentTooLargeException");
    EXPECT_EQ(WaitFor(Send(Get("/small")).ReadContentAsync()).size(), 1024);
}

TEST_F(HttpClientTest, BrokenConnectionsAreTransportFailures) {
    FixtureResponse cut = FixtureResponse::Bytes(QByteArray(10000, 'x'), "image/jpeg");
    cut.cutAfterBytes = 100;
    server_.Route("GET", "/cut", cut);
    FixtureResponse drop;
    drop.drop = true;
    server_.Route("GET", "/drop", drop);

    EXPECT_EQ(FailureOf([&] { Send(Get("/cut")); }).first, "HttpTransportException");
    // Said as what it is: part of the answer, not a network that went away.
    try {
        // FailureOf keeps only the type and code, so the message text needs a try block of its
        // own.
        Send(Get("/cut"));
        ADD_FAILURE() << "a cut transfer was taken whole";
    } catch (const Exception& e) {
        // How many bytes arrived before the cut is not fixed, so only the start and the end of the
        // sentence are compared; the announced 10000 is certain.
        EXPECT_TRUE(e.Message().startsWith("The download is incomplete")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith("of the 10000 bytes it announced")) << e.Message().toStdString();
    }
    HttpResponse headers = Send(Get("/cut"), HttpCompletionOption::ResponseHeadersRead);
    EXPECT_EQ(FailureOf([&] { WaitFor(headers.ReadContentAsync()); }).first, "HttpTransportException");
    EXPECT_EQ(FailureOf([&] { Send(Get("/drop")); }).first, "HttpTransportException");

    // A port nobody listens on.
    quint16 closedPort;
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. It is closed again when the probe leaves the
        // block, so the connection attempt below finds nobody listening.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    HttpRequestMessage refused;
    refused.RequestUri = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    EXPECT_EQ(FailureOf([&] { Send(refused); }),
              std::make_pair(QStringLiteral("HttpTransportException"), ErrorCodes::CannotConnect));
}

// Bodies are asked for as they are. A gzip body cut short once came back as
// a complete answer (what of it could be decoded), and one that could not be
// decoded at all too: an encoded body is a failure, like a broken transfer.
TEST_F(HttpClientTest, EncodedBodiesAreNotAskedForAndFailWhenSentAnyway) {
    QByteArray text;
    // Two thousand growing numbers, "0,7919,15838," and so on, give a text varied enough that half
    // of its gzip form is still a sizeable stream and not just a header.
    for (int i = 0; i < 2000; ++i) text += QByteArray::number(i * 7919) + ',';
    const QByteArray packed = Gzip(text);
    server_.Route("GET", "/plain", FixtureResponse::Json(text));
    EXPECT_EQ(WaitFor(Send(Get("/plain")).ReadContentAsync()), text);
    ASSERT_EQ(server_.RequestsTo("/plain").size(), 1u);
    // "identity" asks for the body as it is. Setting the header also matters because Qt otherwise
    // asks for compression and unpacks by itself.
    EXPECT_EQ(server_.RequestsTo("/plain")[0].Header("Accept-Encoding"), "identity");
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray encoding;
        int status;
    };
    // The encoding alone decides, so even the intact gzip body must fail. The deflate row drops
    // the 10 header bytes and the 8 trailer bytes from the gzip form, 18 together, which leaves
    // the raw stream.
    const Case cases[] = {
        {"gzip cut short", packed.left(packed.size() / 2), "gzip", 200},
        {"gzip cut short on a status with a body of its own", packed.left(packed.size() / 2), "gzip", 203},
        {"no gzip at all", QByteArray(600, 'x'), "gzip", 200},
        {"whole gzip", packed, "gzip", 200},
        {"deflate", packed.mid(10, packed.size() - 18), "deflate", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureResponse response = FixtureResponse::Bytes(c.body, "application/json", c.status);
        response.headers.append(qMakePair(QByteArray("Content-Encoding"), c.encoding));
        server_.Route("GET", "/packed", response);
        EXPECT_EQ(FailureOf([&] { Send(Get("/packed")); }).first, "HttpTransportException");
        HttpResponse headers = Send(Get("/packed"), HttpCompletionOption::ResponseHeadersRead);
        // Status and headers can still be read; the encoding only becomes a failure once the body
        // is asked for.
        EXPECT_EQ(headers.Message().Status(), c.status);
        EXPECT_EQ(FailureOf([&] { WaitFor(headers.ReadContentAsync()); }).first, "HttpTransportException");
    }
}

TEST_F(HttpClientTest, WorksFromSeveralThreadsAtOnce) {
    server_.Route("GET", "/a", FixtureResponse::Json(R"({"x":1})"));
    const QString url = server_.BaseUrl() + "/a";
    // Sized before any thread starts, so the elements do not move. Each thread writes to its own
    // slot, and no lock is needed.
    std::vector<QByteArray> bodies(3);
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The index is captured by value, as the loop goes on changing it; the rest is shared by
        // reference and must live until the threads have ended.
        threads.emplace_back(QThread::create([&, i] {
            HttpRequestMessage r;
            r.RequestUri = QUrl(url);
            // Each thread sends its three requests one after the other, so nine run in all and at
            // most three at a time.
            for (int n = 0; n < 3; ++n) bodies[i] += WaitFor(WaitFor(HttpClient::SendAsync(r)).ReadContentAsync());
        }));
        threads.back()->start();
    }
    // Waiting comes before the results are read and before the QThread objects go, since a running
    // QThread must not be destroyed.
    for (auto& t : threads) t->wait();
    for (const auto& b : bodies) EXPECT_EQ(b, R"({"x":1}{"x":1}{"x":1})");
}
