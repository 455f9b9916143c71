/*
 * Exercises the support classes that other platform tests can rest on: a local HTTP server with
 * scripted answers, a private D-Bus session bus, and a child process made to crash. The HTTP tests
 * register routes first, then send real requests through Fetch and compare both what the client
 * received and what the server recorded. The bus tests look at the bus from outside, through the
 * session connection, a second connection by address, or /proc. The crash test runs another test
 * of this program as a child and reads from its output what it has to look for afterwards.
 */
#include <QCoroNetworkReply>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

#include "tests/support/HttpFixtureServer.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestChild.h"
#include "tests/support/WaitUntil.h"

using namespace Brightmere::Test;

namespace {
// Holds copies of what the tests need from a reply, so nothing refers to the reply once it is
// deleted. Fetch fills it by position, so a reordered field must be reordered there as well.
struct Got {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray location;
};

Got Fetch(QNetworkAccessManager& nam, const QString& url, const QByteArray& method = "GET", const QByteArray& body = {},
          int timeoutMs = 0) {
    // Redirects are left to the caller, because Qt would otherwise follow them by itself and the
    // 307 and its Location could not be checked.
    QNetworkRequest req{QUrl(url)};
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Zero means that no transfer time-out is set here, not one that ends at once.
    if (timeoutMs) req.setTransferTimeout(timeoutMs);
    // A type is given only when there is a body, so a plain GET carries no Content-Type.
    if (!body.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = nam.sendCustomRequest(req, method, body);
    // The wait keeps an event loop running until the reply has finished; only then are status,
    // body and error final.
    QCoro::waitFor(qCoro(reply).waitForFinished());
    // A connection that ends before any answer has no status attribute, and toInt then gives 0.
    Got g{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->error(),
          reply->rawHeader("Location")};
    // Qt asks for replies to be deleted through the event loop rather than directly; the values in
    // g are already copied out.
    reply->deleteLater();
    return g;
}
} // namespace

TEST(HttpFixtureServerTest, ServesRoutesSequencesAndRecordsRequests) {
    HttpFixtureServer server;
    server.Route("GET", "/a", FixtureResponse::Json(R"({"x":1})"));
    // A sequence hands out one answer per request and stays on its last: the three POSTs below get
    // 503, 201 and 201 again.
    server.RouteSequence("POST", "/s", {FixtureResponse::Status(503), FixtureResponse::Json("{}", 201)});
    server.Route("GET", "/r", FixtureResponse::Redirect("/a", 307));
    QNetworkAccessManager nam;
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/a?q=1").body, R"({"x":1})");
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/s", "POST", "{\"n\":1}").status, 503);
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/s", "POST", "{\"n\":2}").status, 201);
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/s", "POST", "{\"n\":3}").status, 201); // last repeats
    Got redirect = Fetch(nam, server.BaseUrl() + "/r");
    EXPECT_EQ(redirect.status, 307);
    EXPECT_EQ(redirect.location, "/a");
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/nothing").status, 404);

    auto posts = server.RequestsTo("/s");
    // Stops the test here when the count is wrong, since posts[1] is read next. The count also
    // shows that the 503 was recorded like the others.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[1].body, "{\"n\":2}");
    EXPECT_EQ(posts[1].Header("content-type"), "application/json");
    // The first request of all was "/a?q=1": the route matched on the path alone, and the query is
    // recorded without its question mark.
    EXPECT_EQ(server.Requests().front().query, "q=1");
}

TEST(HttpFixtureServerTest, DelaysDropsAndCutsConnections) {
    HttpFixtureServer server;
    FixtureResponse slow = FixtureResponse::Json("{}");
    // Ten times the 200 ms that the client allows below, so the client gives up well before the
    // answer is due.
    slow.delayMs = 2000;
    server.Route("GET", "/slow", slow);
    FixtureResponse drop;
    drop.drop = true;
    server.Route("GET", "/drop", drop);
    FixtureResponse cut = FixtureResponse::Bytes(QByteArray(10000, 'p'), "image/jpeg");
    // The body is 10000 bytes long but the connection ends after 100, so the client sees a broken
    // transfer rather than a short but complete one.
    cut.cutAfterBytes = 100;
    server.Route("GET", "/cut", cut);

    QNetworkAccessManager nam;
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/slow", "GET", {}, 200).error, QNetworkReply::OperationCanceledError);
    EXPECT_NE(Fetch(nam, server.BaseUrl() + "/drop").error, QNetworkReply::NoError);
    Got c = Fetch(nam, server.BaseUrl() + "/cut");
    EXPECT_NE(c.error, QNetworkReply::NoError);
    // Only an upper bound is checked, because how much of a cut body reaches the caller is not
    // fixed.
    EXPECT_LT(c.body.size(), 10000);
}

TEST(HttpFixtureServerTest, HandlerSeesTheRequest) {
    HttpFixtureServer server;
    // The answer is built from the recorded request, so getting the same bytes back proves that
    // the handler saw the body.
    server.RouteHandler("PUT", "/echo", [](const RecordedRequest& r) { return FixtureResponse::Json(r.body); });
    QNetworkAccessManager nam;
    EXPECT_EQ(Fetch(nam, server.BaseUrl() + "/echo", "PUT", "{\"a\":true}").body, "{\"a\":true}");
}

// What a machine has installed (the desktop portal, dconf, gvfs, the
// accessibility bus) is never started on a test's bus: only what the test put
// in its own services folder is.
TEST(PrivateBusTest, ActivatesOnlyTheServicesTheTestPutInItsFolder) {
    TempHome home;
    // The folder and the service file are finished before the bus is created, so the entry is
    // complete when the daemon looks for services.
    const QString folder = home.MakeDir(QStringLiteral("data/dbus-1/services"));
    QFile service(QDir(folder).filePath(QStringLiteral("com.quorvel.BrightmereTest.Activated.service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=com.quorvel.BrightmereTest.Activated\nExec=/bin/true\n");
    service.close();
    PrivateBus bus;
    QDBusInterface daemon(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                          QStringLiteral("org.freedesktop.DBus"), QDBusConnection::sessionBus());
    QDBusReply<QStringList> names = daemon.call(QStringLiteral("ListActivatableNames"));
    ASSERT_TRUE(names.isValid()) << names.error().message().toStdString();
    QStringList activatable = names.value();
    // The daemon promises no order for the names, so they are sorted before the comparison with a
    // fixed list.
    activatable.sort();
    // The daemon lists its own name as well, which is why one service file gives two names.
    EXPECT_EQ(activatable, (QStringList{QStringLiteral("com.quorvel.BrightmereTest.Activated"),
                                        QStringLiteral("org.freedesktop.DBus")}));
}

// Run by the test below: a bus of its own and a test service on it, then a crash.
TEST(PrivateBusChild, DISABLED_StartsABusAndAServiceAndCrashes) {
    // The DISABLED_ prefix keeps googletest from running this in a normal pass, where the abort
    // would end the whole test program.
    BusDaemon bus;
    QProcess service;
    EndWithThisProcess(service);
    // Sleeps far longer than the parent waits, so if it is gone soon after the crash, it did not
    // simply run out.
    service.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(service.waitForStarted());
    std::printf("bus %s\nservice %lld\n", qPrintable(bus.Address()), service.processId());
    // Output to a pipe is buffered and abort does not flush it; without this the parent would
    // never read the two lines.
    std::fflush(stdout);
    std::abort();
}

// A test that crashes leaves neither its bus nor its services running.
TEST(PrivateBusTest, WhatATestStartsEndsWhenTheTestCrashes) {
    TempHome home;
    std::optional<QByteArray> address, service;
    {
        TestChild child(QStringLiteral("PrivateBusChild.DISABLED_StartsABusAndAServiceAndCrashes"),
                        {{QStringLiteral("TMPDIR"), home.Root()}});
        // Lines that match neither prefix, such as those googletest prints itself, are passed
        // over. The loop ends early once both values are known, or when there are no more lines.
        while (const auto line = child.NextLine()) {
            // Cuts off the prefix: "bus " has 4 characters and "service " has 8, so "service 1234"
            // leaves "1234".
            if (line->startsWith("bus ")) address = line->mid(4);
            if (line->startsWith("service ")) service = line->mid(8);
            if (address && service) break;
        }
        ASSERT_TRUE(address && service) << child.Output().toStdString();
        EXPECT_TRUE(child.Finished());
    }
    const QString probe = QStringLiteral("brightmere-test-crashed-bus");
    EXPECT_TRUE(WaitUntil([&] {
        const bool reachable = QDBusConnection::connectToBus(QString::fromUtf8(*address), probe).isConnected();
        // Qt keeps connections by name and would hand out the same one at the next try. Dropping
        // it makes each poll a fresh attempt to connect.
        QDBusConnection::disconnectFromBus(probe);
        return !reachable;
    })) << "the crashed test's bus still runs";
    // Gone, or a zombie its new parent has yet to reap.
    auto running = [&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromUtf8(*service)));
        // The process has no entry in /proc any more, so it has ended and been reaped.
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        // The state letter follows the program name, which stands in brackets and may itself hold
        // spaces or brackets, so the search is for the last one. In "1234 (sleep) Z 1" the letter
        // lies two characters after it.
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    };
    EXPECT_TRUE(WaitUntil([&] { return !running(); })) << "the crashed test's service still runs";
}

TEST(PrivateBusTest, StartsATestServiceOnAPrivateBus) {
    PrivateBus bus;
    // Processes and Qt find the session bus through this variable, so it has to name the private
    // bus before anything connects.
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), bus.Address().toUtf8());
    bus.StartTemplate("notification_daemon", "org.freedesktop.Notifications", false);
    QDBusInterface notifications("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", QDBusConnection::sessionBus());
    // The explicit uint, int, list and map types matter: they decide the D-Bus signature of the
    // call, and a plain 0 would go out as a signed integer where the method takes an unsigned one.
    QDBusReply<uint> id = notifications.call("Notify", "brightmere-test", uint(0), "", "Summary", "Body", QStringList{},
                                             QVariantMap{}, int(-1));
    ASSERT_TRUE(id.isValid()) << id.error().message().toStdString();
    // Notification ids start above zero; a 0 would mean that no notification was made.
    EXPECT_GT(id.value(), 0u);
}
