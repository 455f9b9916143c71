#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpRequestException.h"
#include "platform/Exception.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"

using namespace Quorvel::BrightmereApp;
using Core::Exceptions::HttpDownloadException;
using Core::Exceptions::HttpRequestException;
using Platform::Http::HttpResponseMessage;
using Platform::Http::HttpStatusCode;

using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;

namespace {

// Building a download failure reads the network state: keep it off the machine's own bus.
class HttpFailuresTest : public ::testing::Test {
protected:
    PrivateBus bus_;
};
class HttpRequestExceptionTest : public HttpFailuresTest {};
class HttpDownloadExceptionTest : public HttpFailuresTest {};

HttpResponseMessage Response(int status, const char* uri, QByteArray location = {}) {
    HttpResponseMessage r;
    r.StatusCode = static_cast<HttpStatusCode>(status);
    r.RequestUri = QUrl(QString::fromLatin1(uri));
    if (!location.isEmpty()) r.Headers.append({"Location", location});
    return r;
}

QStringList Keys(const Platform::Exception::Data& data) {
    QStringList keys;
    for (const auto& [key, value] : data) keys << key;
    return keys;
}

QString Text(const Platform::Exception& e, const char* key) {
    return e.GetData().value(QString::fromLatin1(key)).value_or(QVariant(QStringLiteral("<absent>"))).toString();
}

const QStringList kFixedKeys = {
    "DeviceContentCulture",
    "DeviceCurrentCulture",
    "HasInternetAccess",
    "NetworkConnectivityLevel",
    "NetworkConnectionCost",
    "NetworkNames",
    "NetworkSignalBars",
    "HasWlanConnectivity",
    "HasWwanConnectivity",
    "Attempts",
    "StatusCode",
    "DownloadUri",
    "RedirectUri",
    "TargetFileName",
};

} // namespace

TEST_F(HttpRequestExceptionTest, ConstructorsSetMessageResponseAndAttempts) {
    auto inner = std::make_exception_ptr(Platform::IOException(QStringLiteral("socket")));
    struct Case {
        const char* name;
        HttpRequestException e;
        QString message;
        bool hasResponse;
        int attempts;
        bool hasInner;
    };
    const Case cases[] = {
        {"none", HttpRequestException(), "The request is not successfully", false, 1, false},
        {"message", HttpRequestException(QStringLiteral("m")), "m", false, 1, false},
        {"response", HttpRequestException(Response(500, "http://a/"), 2), "The request is not successfully", true, 2,
         false},
        {"message and response", HttpRequestException(QStringLiteral("m"), Response(500, "http://a/"), 3), "m", true, 3,
         false},
        {"message and inner", HttpRequestException(QStringLiteral("m"), inner), "m", false, 1, true},
        {"all", HttpRequestException(QStringLiteral("m"), inner, Response(404, "http://a/"), 4), "m", true, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.e.Message(), c.message);
        EXPECT_EQ(c.e.ResponseMessage().has_value(), c.hasResponse);
        EXPECT_EQ(c.e.Attempts(), c.attempts);
        EXPECT_EQ(c.e.InnerException() != nullptr, c.hasInner);
        EXPECT_EQ(c.e.HResult(), 0);
        EXPECT_TRUE(c.e.GetData().empty());
    }
}

TEST_F(HttpDownloadExceptionTest, BuiltFromAResponseCarriesStatusAddressesAndAttempts) {
    HttpRequestException request(Response(404, "https://example.test/a?b=1"), 3);
    HttpDownloadException e(request, request.ResponseMessage(), 3);
    EXPECT_EQ(e.Message(), "The request is not successfully");
    EXPECT_EQ(e.Attempts(), 3);
    ASSERT_TRUE(e.StatusCode().has_value());
    EXPECT_EQ(*e.StatusCode(), HttpStatusCode::NotFound);
    EXPECT_EQ(e.DownloadUri(), QUrl("https://example.test/a?b=1"));
    EXPECT_TRUE(e.RedirectUri().isEmpty());
    EXPECT_TRUE(e.TargetFileName().isNull());
    EXPECT_EQ(Text(e, "StatusCode"), "NotFound");
    EXPECT_EQ(Text(e, "Attempts"), "3");
    EXPECT_EQ(Text(e, "DownloadUri"), "https://example.test/a?b=1");
    EXPECT_EQ(Text(e, "RedirectUri"), "");

    HttpRequestException found(QStringLiteral("Content not available (found)."),
                               Response(302, "https://example.test/p", "https://elsewhere.test/q"), 1);
    HttpDownloadException redirect(found, found.ResponseMessage(), 1);
    EXPECT_EQ(redirect.RedirectUri(), QUrl("https://elsewhere.test/q"));
    EXPECT_EQ(Text(redirect, "StatusCode"), "Found");
    EXPECT_EQ(Text(redirect, "RedirectUri"), "https://elsewhere.test/q");
}

TEST_F(HttpDownloadExceptionTest, ConstructorsWithoutResponseLeaveStatusEmpty) {
    HttpRequestException request(QStringLiteral("All download attempts are failed!"));
    struct Case {
        const char* name;
        HttpDownloadException e;
        int attempts;
        std::optional<HttpStatusCode> status;
        QString downloadUri;
        QString targetFileName; // as the data entry shows it
    };
    const Case cases[] = {
        {"none", HttpDownloadException(), -1, std::nullopt, "", ""},
        {"message", HttpDownloadException(QStringLiteral("m")), -1, std::nullopt, "", ""},
        {"message and inner", HttpDownloadException(QStringLiteral("m"), std::make_exception_ptr(request)), -1,
         std::nullopt, "", ""},
        {"address", HttpDownloadException(request, QUrl("http://a.test/x"), 0), 0, std::nullopt, "http://a.test/x", ""},
        {"address and status", HttpDownloadException(request, QUrl("http://a.test/x"), 2, HttpStatusCode::Ok), 2,
         HttpStatusCode::Ok, "http://a.test/x", ""},
        {"no response", HttpDownloadException(request, std::nullopt, 5), 5, std::nullopt, "", ""},
        {"no response, file", HttpDownloadException(request, std::nullopt, QStringLiteral("  /tmp/p.jpg "), 1), 1,
         std::nullopt, "", "/tmp/p.jpg"},
        {"no response, no file", HttpDownloadException(request, std::nullopt, QString(), 1), 1, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.e.Attempts(), c.attempts);
        EXPECT_EQ(c.e.StatusCode(), c.status);
        EXPECT_EQ(Text(c.e, "DownloadUri"), c.downloadUri);
        EXPECT_EQ(Text(c.e, "RedirectUri"), "");
        EXPECT_EQ(Text(c.e, "TargetFileName"), c.targetFileName);
        EXPECT_EQ(Text(c.e, "StatusCode"), c.status ? Platform::Http::ToString(*c.status) : QString(""));
        EXPECT_EQ(Keys(c.e.GetData()), kFixedKeys);
    }
    // A file given with a response form keeps the empty text when there is none.
    HttpDownloadException withoutFile(request, std::nullopt, QString(), 1);
    EXPECT_EQ(withoutFile.TargetFileName(), "");
    EXPECT_FALSE(withoutFile.TargetFileName().isNull());
}

TEST_F(HttpDownloadExceptionTest, TakesTheInnerFailureOfTheRequestFailureNotItself) {
    auto platformError = std::make_exception_ptr(Platform::IOException(QStringLiteral("name not resolved")));
    HttpRequestException request(QStringLiteral("The server address or name could not be resolved"), platformError);
    HttpDownloadException e(request, QUrl("http://a.test/"), 2);
    EXPECT_EQ(e.Message(), request.Message());
    ASSERT_TRUE(e.InnerException());
    try {
        std::rethrow_exception(e.InnerException());
    } catch (const HttpRequestException&) {
        ADD_FAILURE() << "the request failure itself became the inner failure";
    } catch (const Platform::IOException& inner) {
        EXPECT_EQ(inner.Message(), "name not resolved");
    }
}

TEST_F(HttpDownloadExceptionTest, DataKeepsFixedKeysOnceAndLetsAdditionalDataWin) {
    HttpRequestException request(Response(500, "http://a.test/"), 1);
    request.GetData().set(QStringLiteral("Attempts"), QStringLiteral("from request"));
    request.GetData().set(QStringLiteral("Extra"), QStringLiteral("x"));
    HttpDownloadException e(request, request.ResponseMessage(), 1);

    QStringList expected = kFixedKeys;
    expected << "Extra";
    EXPECT_EQ(Keys(e.GetData()), expected);
    EXPECT_EQ(Text(e, "Attempts"), "from request");
    EXPECT_EQ(Text(e, "Extra"), "x");

    // Every change shows in the dictionary at once, and no key appears twice.
    e.SetStatusCode(HttpStatusCode::BadGateway);
    e.SetDownloadUri(QUrl("http://b.test/"));
    e.SetNetworkNames({"home", "office"});
    e.SetNetworkSignalBars(3);
    e.SetTargetFileName(QStringLiteral("\t/x/y.jpg\n"));
    EXPECT_EQ(Keys(e.GetData()), expected);
    EXPECT_EQ(Text(e, "StatusCode"), "BadGateway");
    EXPECT_EQ(Text(e, "DownloadUri"), "http://b.test/");
    EXPECT_EQ(Text(e, "NetworkNames"), "home,office");
    EXPECT_EQ(Text(e, "NetworkSignalBars"), "3");
    EXPECT_EQ(Text(e, "TargetFileName"), "/x/y.jpg");
    EXPECT_EQ(e.TargetFileName(), "\t/x/y.jpg\n");

    e.SetNetworkSignalBars(std::nullopt);
    EXPECT_TRUE(e.GetData().value(QStringLiteral("NetworkSignalBars"))->isNull());
    e.SetStatusCode(static_cast<HttpStatusCode>(599));
    EXPECT_EQ(Text(e, "StatusCode"), "599");
}

TEST_F(HttpDownloadExceptionTest, SnapshotOfTheNetworkStateTakenWhenBuilt) {
    NetworkManagerMock nm(bus_);
    using Level = Platform::Network::NetworkConnectivityLevel;
    struct Case {
        const char* name;
        std::function<void()> apply;
        bool meteredAllowed;
        bool internet;
        Level level;
    };
    const Case cases[] = {
        {"offline", [&] { nm.Offline(); }, true, false, Level::None},
        {"Wi-Fi", [&] { nm.WiFi("Home", 70); }, true, true, Level::InternetAccess},
        {"metered Wi-Fi, metered allowed", [&] { nm.WiFi("Phone", 40, NetworkManagerMock::MeteredYes); }, true, true,
         Level::InternetAccess},
        {"metered Wi-Fi, metered denied", [&] { nm.WiFi("Phone", 40, NetworkManagerMock::MeteredYes); }, false, false,
         Level::InternetAccess},
        // The default constraint's rule: any connectivity that the user's choices allow.
        {"local network only",
         [&] {
             nm.Wired();
             nm.SetGlobal(NetworkManagerMock::StateLocal, NetworkManagerMock::ConnectivityNone);
         },
         true, true, Level::LocalAccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        // The service's changes land one property at a time: wait until they all have.
        QDeadlineTimer settled(10000);
        while (Core::Device::NetworkConnectivityLevel() != c.level && !settled.hasExpired()) QThread::msleep(10);
        Core::Device::IsAllowToUseMeteredConnectionAction = [allowed = c.meteredAllowed] { return allowed; };
        HttpDownloadException e(HttpRequestException(), QUrl("http://a.test/"), 1);
        EXPECT_EQ(e.HasInternetAccess(), c.internet);
        EXPECT_EQ(e.NetworkConnectivityLevel(), c.level);
        EXPECT_EQ(Text(e, "HasInternetAccess"), c.internet ? "true" : "false");
        EXPECT_EQ(Text(e, "NetworkConnectivityLevel"), Platform::Network::ToString(c.level));
        // The read-outs as the device gives them at that moment.
        EXPECT_EQ(e.NetworkNames(), Core::Device::NetworkNames());
        EXPECT_EQ(Text(e, "NetworkNames"), Core::Device::NetworkNames().join(','));
        EXPECT_EQ(e.NetworkSignalBars(), Core::Device::NetworkSignalBars());
        EXPECT_EQ(e.HasWlanConnectivity(), Core::Device::HasWlanConnection());
        EXPECT_EQ(e.HasWwanConnectivity(), Core::Device::HasWwanConnection());
        EXPECT_EQ(e.NetworkConnectionCost(), Core::Device::NetworkConnectionCost());
        EXPECT_EQ(e.DeviceContentCulture(), Core::Device::ContentCulture());
        if (c.level == Level::None) {
            // No internet connection: the empty forms.
            EXPECT_TRUE(e.NetworkNames().isEmpty());
            EXPECT_EQ(Text(e, "NetworkNames"), "");
            EXPECT_FALSE(e.NetworkSignalBars().has_value());
            EXPECT_TRUE(e.GetData().value(QStringLiteral("NetworkSignalBars"))->isNull());
        }
    }
    // Taken when built, not when read.
    Core::Device::IsAllowToUseMeteredConnectionAction = nullptr;
    nm.Wired();
    HttpDownloadException online;
    nm.Offline();
    EXPECT_TRUE(online.HasInternetAccess());
    online.SaveNetworkState();
    EXPECT_FALSE(online.HasInternetAccess());
}
