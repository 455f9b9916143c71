#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkCookie>
#include <QUrl>
#include <chrono>
#include <memory>

#include "platform/Exception.h"
#include "platform/Http/HttpResponseMessage.h"

namespace Quorvel::BrightmereApp::Platform::Http {

// Failure codes of the HTTP stack, in the numbering the failure reports use.
namespace ErrorCodes {
inline constexpr qint32 NameNotResolved = qint32(0x80072EE7);
inline constexpr qint32 CannotConnect = qint32(0x80072EFD);
inline constexpr qint32 ConnectionAborted = qint32(0x80072EFE);
inline constexpr qint32 ConnectionReset = qint32(0x80072EFF);
inline constexpr qint32 TransferTimedOut = qint32(0x80072EE2);
inline constexpr qint32 SecureFailure = qint32(0x80072F8F);
inline constexpr qint32 RedirectFailed = qint32(0x80072EF3);
inline constexpr qint32 Cancelled = qint32(0x800704C7);
inline constexpr qint32 Failed = qint32(0x80004005);
} // namespace ErrorCodes

// A failure of the HTTP stack itself: the name did not resolve, the connection
// failed or broke, TLS failed, or the transfer stalled. Carries one of ErrorCodes.
class HttpTransportException : public Exception {
public:
    HttpTransportException(QString message, qint32 code) : Exception(std::move(message), nullptr, code) {}
    QString TypeName() const override { return QStringLiteral("HttpTransportException"); }
};

// The whole-request time-out of HttpRequestMessage::Timeout ran out.
class HttpTimeoutException : public TimeoutException {
public:
    using TimeoutException::TimeoutException;
    QString TypeName() const override { return QStringLiteral("HttpTimeoutException"); }
};

// The body is larger than the size cap; it was not kept.
class HttpContentTooLargeException : public IOException {
public:
    using IOException::IOException;
    QString TypeName() const override { return QStringLiteral("HttpContentTooLargeException"); }
};

enum class HttpCompletionOption {
    ResponseContentRead, // the send completes once the whole body has arrived
    ResponseHeadersRead, // the send completes with the headers; read the body afterwards
};

struct HttpRequestMessage {
    QByteArray Method = "GET";
    QUrl RequestUri;
    HeaderList Headers;
    QByteArray Content;
    // Off by default: a 3xx answer comes back to the caller as it is. When on,
    // redirects are followed on the same server only (scheme, host and port):
    // one elsewhere fails with RedirectFailed, and nothing of the request goes there.
    bool FollowRedirects = false;
    // The whole exchange, redirects and body included; zero: the limits'
    // RequestTimeout.
    std::chrono::milliseconds Timeout{0};
};

// Applied to every request.
struct HttpLimits {
    // No byte moved for this long ends the request.
    std::chrono::milliseconds TransferTimeout{60000};
    // The whole exchange of a request that sets no Timeout of its own.
    std::chrono::milliseconds RequestTimeout{300000};
    // Once the grace period is over, fewer bytes than this per second over a
    // whole period ends the request: a server dripping a byte now and then
    // never holds it for ever.
    qint64 MinimumBytesPerSecond = 1024;
    std::chrono::milliseconds RateGracePeriod{30000};
    // A body larger than this is refused.
    qint64 MaxContentBytes = qint64(64) << 20;
};

namespace detail {
class Exchange;
}

// An answer: its headers at once, its body read whole on demand.
class HttpResponse {
public:
    HttpResponse() = default;
    explicit HttpResponse(std::shared_ptr<detail::Exchange> exchange);
    HttpResponse(HttpResponse&&) noexcept = default;
    HttpResponse& operator=(HttpResponse&&) noexcept = default;
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;
    ~HttpResponse(); // an unread body is dropped and its transfer stopped

    const HttpResponseMessage& Message() const;
    // The whole body (again, once read). Throws HttpTransportException,
    // HttpTimeoutException or HttpContentTooLargeException.
    QCoro::Task<QByteArray> ReadContentAsync();

private:
    std::shared_ptr<detail::Exchange> exchange_;
};

// Bodies are asked for unencoded ("Accept-Encoding: identity"); an answer
// encoded all the same fails with HttpTransportException.
// One network access manager per thread that uses it, all sharing one cookie
// jar. Cookies are matched against the address the caller gave, before the host
// map applies, so a mapped test server sees the cookies of the real host.
// A coroutine awaiting SendAsync must run on a thread with an event loop.
class HttpClient {
public:
    static QCoro::Task<HttpResponse>
    SendAsync(HttpRequestMessage request, HttpCompletionOption completion = HttpCompletionOption::ResponseContentRead);

    // Stores a cookie (replacing one of the same name, domain and path).
    static void SetCookie(const QNetworkCookie& cookie);
    static QList<QNetworkCookie> CookiesFor(const QUrl& url);

    static HttpLimits Limits();
    static void SetLimits(const HttpLimits& limits);

    // BRIGHTMERE_HOST_MAP ("https://host=http://127.0.0.1:PORT;..."): the
    // address with a mapped scheme and host moved to its base address. Only
    // loopback targets (127.0.0.0/8, ::1, localhost) are taken; any other
    // entry is ignored with a warning.
    static QUrl MapAddress(const QUrl& url);
};

} // namespace Quorvel::BrightmereApp::Platform::Http
