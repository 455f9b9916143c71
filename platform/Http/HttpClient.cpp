#include "platform/Http/HttpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <coroutine>
#include <mutex>

#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::Http {

namespace {

std::mutex g_limitsMutex;
HttpLimits g_limits;

// One jar for every thread's manager. QNetworkCookieJar is not thread-safe,
// so every use goes through the mutex.
std::mutex g_cookieMutex;
QNetworkCookieJar& Jar() {
    static auto* jar = new QNetworkCookieJar(); // lives as long as the process
    return *jar;
}

QNetworkAccessManager* ThreadManager() {
    thread_local QPointer<QNetworkAccessManager> manager;
    if (manager) return manager;
    manager = new QNetworkAccessManager();
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QThread* thread = QThread::currentThread();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && thread == app->thread()) {
        manager->setParent(app);
    } else {
        // Gone with its thread, while that thread can still delete it.
        QObject::connect(
            thread, &QThread::finished, manager, [m = manager.data()] { delete m; }, Qt::DirectConnection);
    }
    return manager;
}

constexpr qint64 kReadBufferBytes = qint64(1) << 20;

int DefaultPort(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool SameServer(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(DefaultPort(a)) == b.port(DefaultPort(b));
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

qint32 CodeOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError: return ErrorCodes::NameNotResolved;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError: return ErrorCodes::CannotConnect;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError: return ErrorCodes::ConnectionAborted;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return ErrorCodes::TransferTimedOut;
    case QNetworkReply::SslHandshakeFailedError: return ErrorCodes::SecureFailure;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return ErrorCodes::RedirectFailed;
    case QNetworkReply::OperationCanceledError: return ErrorCodes::Cancelled;
    default: return ErrorCodes::Failed;
    }
}

// Qt reports HTTP error statuses as reply errors too; with an error status in
// hand those are answers, not failures. The same errors on any other status
// are the body's own (one that failed to decompress), and fail the transfer.
bool IsAnswerStatusError(QNetworkReply::NetworkError error, int status) {
    if (status < 400) return false;
    int e = static_cast<int>(error);
    return (e >= 201 && e <= 299) || (e >= 401 && e <= 499) || error == QNetworkReply::ProxyAuthenticationRequiredError;
}

} // namespace

namespace detail {

// One request and its reply on the calling thread. State changes wake the one
// coroutine that waits on it; the wake-up is posted, so it never runs inside a
// signal of the reply.
class Exchange : public QObject {
public:
    Exchange(QNetworkReply* reply, QUrl requestUri, const HttpLimits& limits, const QDeadlineTimer& deadline,
             std::chrono::milliseconds timeout)
        : reply_(reply), limits_(limits) {
        message_.RequestUri = std::move(requestUri);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { OnMetaData(); });
        connect(reply, &QNetworkReply::readyRead, this, [this] { OnReadyRead(); });
        connect(reply, &QNetworkReply::finished, this, [this] { OnFinished(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            stall_.start();
            sent_ = sent;
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            stall_.start();
            received_ = received;
        });
        // Qt would otherwise keep whatever arrives in a buffer of its own, without bound.
        reply->setReadBufferSize(kReadBufferBytes);

        stall_.setSingleShot(true);
        stall_.setInterval(limits_.TransferTimeout);
        connect(&stall_, &QTimer::timeout, this, [this] {
            Fail(std::make_exception_ptr(HttpTransportException(
                QStringLiteral("No data was transferred for %1 ms").arg(limits_.TransferTimeout.count()),
                ErrorCodes::TransferTimedOut)));
        });
        if (limits_.TransferTimeout.count() > 0) stall_.start();

        if (limits_.MinimumBytesPerSecond > 0 && limits_.RateGracePeriod.count() > 0) {
            rate_.setInterval(limits_.RateGracePeriod);
            connect(&rate_, &QTimer::timeout, this, [this] { CheckRate(); });
            rate_.start();
        }

        if (!deadline.isForever()) {
            deadline_.setSingleShot(true);
            connect(&deadline_, &QTimer::timeout, this, [this, timeout] {
                Fail(std::make_exception_ptr(HttpTimeoutException(
                    QStringLiteral("The request was cancelled after %1 ms").arg(timeout.count()))));
            });
            deadline_.start(std::max<qint64>(0, deadline.remainingTime()));
        }
    }

    ~Exchange() override {
        if (reply_) {
            reply_->disconnect(this);
            if (!reply_->isFinished()) reply_->abort();
            reply_->deleteLater();
        }
    }

    const HttpResponseMessage& Message() const { return message_; }
    bool HasHeaders() const { return headers_; }

    QCoro::Task<> WaitForHeadersAsync() {
        while (!headers_ && !finished_) co_await Changed{this};
        if (!headers_) {
            if (error_) std::rethrow_exception(error_);
            throw HttpTransportException(QStringLiteral("The server sent no answer"), ErrorCodes::Failed);
        }
    }

    QCoro::Task<QByteArray> ReadAllAsync() {
        while (!finished_) co_await Changed{this};
        if (error_) std::rethrow_exception(error_);
        // A copy: QCoro's return_value moves from any lvalue it is given.
        co_return QByteArray(body_);
    }

private:
    struct Changed {
        Exchange* exchange;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { exchange->waiter_ = handle; }
        void await_resume() const noexcept {}
    };

    void Notify() {
        if (!waiter_ || wakePosted_) return;
        wakePosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                wakePosted_ = false;
                if (auto handle = std::exchange(waiter_, {})) handle.resume();
            },
            Qt::QueuedConnection);
    }

    void TakeHeaders() {
        if (headers_ || !reply_) return;
        QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) return;
        headers_ = true;
        message_.StatusCode = static_cast<HttpStatusCode>(status.toInt());
        message_.ReasonPhrase = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        for (const auto& pair : reply_->rawHeaderPairs()) message_.Headers.append({pair.first, pair.second});
        QVariant cookies = reply_->header(QNetworkRequest::SetCookieHeader);
        if (cookies.isValid()) {
            std::lock_guard lock(g_cookieMutex);
            Jar().setCookiesFromUrl(cookies.value<QList<QNetworkCookie>>(), message_.RequestUri);
        }
        // Bodies are asked for as they are: one encoded all the same would have
        // to be decoded without any sign of a cut, and past the size cap.
        const QByteArray encoding = message_.Header("Content-Encoding").trimmed();
        if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
            Fail(std::make_exception_ptr(HttpTransportException(
                QStringLiteral("The answer came encoded as \"%1\", which was not asked for")
                    .arg(QString::fromLatin1(encoding.left(64))),
                ErrorCodes::Failed)));
            return;
        }
        QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.MaxContentBytes) FailTooLarge();
        else if (length.isValid() && length.toLongLong() > 0) body_.reserve(length.toLongLong());
    }

    void OnMetaData() {
        stall_.start();
        TakeHeaders();
        Notify();
    }

    void OnReadyRead() {
        stall_.start();
        TakeHeaders();
        TakeBody();
        Notify();
    }

    // Read straight into the body, whose room grows by doubling but never past
    // the cap: memory stays near the body's size, an endless body included.
    void TakeBody() {
        if (!reply_ || error_) return;
        for (qint64 available = reply_->bytesAvailable(); available > 0; available = reply_->bytesAvailable()) {
            const qint64 size = body_.size();
            if (size + available > limits_.MaxContentBytes) {
                FailTooLarge();
                return;
            }
            if (size + available > body_.capacity())
                body_.reserve(
                    std::min(limits_.MaxContentBytes, std::max(size + available, 2 * qint64(body_.capacity()))));
            body_.resize(size + available);
            const qint64 read = reply_->read(body_.data() + size, available);
            body_.resize(size + std::max<qint64>(read, 0));
            if (read <= 0) return;
        }
    }

    // Bytes moved over the last period, once the grace period is over.
    void CheckRate() {
        const qint64 moved = received_ + sent_;
        const qint64 period = limits_.RateGracePeriod.count();
        if ((moved - movedAtLastCheck_) * 1000 < limits_.MinimumBytesPerSecond * period)
            Fail(std::make_exception_ptr(
                HttpTransportException(QStringLiteral("Fewer than %1 bytes per second were transferred for %2 ms")
                                           .arg(limits_.MinimumBytesPerSecond)
                                           .arg(period),
                                       ErrorCodes::TransferTimedOut)));
        movedAtLastCheck_ = moved;
    }

    void OnFinished() {
        stall_.stop();
        rate_.stop();
        deadline_.stop();
        TakeHeaders();
        TakeBody();
        finished_ = true;
        if (!error_ && reply_ && reply_->error() != QNetworkReply::NoError &&
            !(headers_ && IsAnswerStatusError(reply_->error(), int(message_.StatusCode))))
            error_ = std::make_exception_ptr(HttpTransportException(WhyFailed(), CodeOf(reply_->error())));
        // A server that closes the connection early may leave Qt no error at all.
        if (!error_ && reply_ && IsShort())
            error_ = std::make_exception_ptr(HttpTransportException(WhyFailed(), ErrorCodes::ConnectionAborted));
        if (error_) body_.clear();
        Notify();
    }

    // Less of the body came than its announced length (a HEAD answer, a 204
    // or a 304 announce what they do not carry).
    bool IsShort() const {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        const int status = int(message_.StatusCode);
        return length.isValid() && body_.size() < length.toLongLong() &&
               reply_->operation() != QNetworkAccessManager::HeadOperation && status != 204 && status != 304;
    }

    // Qt's words for a transfer closed short ("Connection closed") do not say
    // that what came is only part of the answer.
    QString WhyFailed() const {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if ((reply_->error() == QNetworkReply::RemoteHostClosedError || reply_->error() == QNetworkReply::NoError) &&
            IsShort())
            return QStringLiteral("The download is incomplete: the server closed the connection after %1 of the %2 "
                                  "bytes it announced")
                .arg(body_.size())
                .arg(length.toLongLong());
        return reply_->errorString();
    }

    void FailTooLarge() {
        Fail(std::make_exception_ptr(HttpContentTooLargeException(
            QStringLiteral("The answer is larger than the limit of %1 bytes").arg(limits_.MaxContentBytes))));
    }

    // The first failure is the one reported; aborting finishes the reply.
    void Fail(std::exception_ptr error) {
        if (error_ || finished_) return;
        error_ = std::move(error);
        body_.clear();
        if (reply_ && !reply_->isFinished()) reply_->abort();
        else Notify();
    }

    QPointer<QNetworkReply> reply_;
    HttpLimits limits_;
    HttpResponseMessage message_;
    QTimer stall_;
    QTimer rate_;
    QTimer deadline_;
    qint64 received_ = 0, sent_ = 0, movedAtLastCheck_ = 0;
    bool headers_ = false;
    bool finished_ = false;
    std::exception_ptr error_;
    QByteArray body_;
    std::coroutine_handle<> waiter_;
    bool wakePosted_ = false;
};

} // namespace detail

HttpResponse::HttpResponse(std::shared_ptr<detail::Exchange> exchange) : exchange_(std::move(exchange)) {}

HttpResponse::~HttpResponse() = default;

const HttpResponseMessage& HttpResponse::Message() const {
    static const HttpResponseMessage none;
    return exchange_ ? exchange_->Message() : none;
}

QCoro::Task<QByteArray> HttpResponse::ReadContentAsync() {
    if (!exchange_) co_return QByteArray();
    auto exchange = exchange_; // alive across the wait even if this response moves
    co_return co_await exchange->ReadAllAsync();
}

QCoro::Task<HttpResponse> HttpClient::SendAsync(HttpRequestMessage request, HttpCompletionOption completion) {
    constexpr int maxRedirects = 10;
    const HttpLimits limits = Limits();
    if (request.Timeout.count() <= 0) request.Timeout = limits.RequestTimeout;
    const QDeadlineTimer deadline =
        request.Timeout.count() > 0 ? QDeadlineTimer(request.Timeout) : QDeadlineTimer(QDeadlineTimer::Forever);
    if (!request.RequestUri.isValid() || request.RequestUri.isRelative())
        throw ArgumentException(QStringLiteral("The address is not an absolute address"), QStringLiteral("requestUri"));

    for (int hop = 0;; ++hop) {
        QNetworkRequest target(MapAddress(request.RequestUri));
        target.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        target.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        target.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        target.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        target.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // Qt would otherwise ask for gzip and hand back whatever part of a cut
        // stream it could decode as the whole body.
        target.setRawHeader("Accept-Encoding", "identity");
        for (const auto& [name, value] : request.Headers) target.setRawHeader(name, value);
        QList<QNetworkCookie> cookies = CookiesFor(request.RequestUri);
        if (!cookies.isEmpty()) {
            QByteArrayList pairs;
            for (const auto& cookie : cookies) pairs << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
            target.setRawHeader("Cookie", pairs.join("; "));
        }

        QNetworkReply* reply = ThreadManager()->sendCustomRequest(target, request.Method, request.Content);
        auto exchange =
            std::make_shared<detail::Exchange>(reply, request.RequestUri, limits, deadline, request.Timeout);
        co_await exchange->WaitForHeadersAsync();

        const HttpResponseMessage& message = exchange->Message();
        QUrl location = message.Location();
        if (request.FollowRedirects && IsRedirect(message.Status()) && !location.isEmpty()) {
            QUrl next = request.RequestUri.resolved(location);
            if (hop >= maxRedirects)
                throw HttpTransportException(QStringLiteral("Too many redirects"), ErrorCodes::RedirectFailed);
            // The caller's headers, cookies and body were meant for this server
            // only: a redirect elsewhere (another scheme, host or port) is refused.
            if (!SameServer(request.RequestUri, next))
                throw HttpTransportException(
                    QStringLiteral("A redirect from %1 to another server (%2) was refused")
                        .arg(request.RequestUri.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                                         QUrl::RemoveFragment),
                             next.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                           QUrl::RemoveFragment)),
                    ErrorCodes::RedirectFailed);
            bool toGet = message.Status() == 303 ||
                         ((message.Status() == 301 || message.Status() == 302) && request.Method == "POST");
            if (toGet && request.Method != "HEAD") {
                request.Method = "GET";
                request.Content.clear();
                request.Headers.removeIf(
                    [](const auto& h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
            }
            request.RequestUri = next;
            continue; // the old exchange drops its body and stops
        }
        if (completion == HttpCompletionOption::ResponseContentRead) co_await exchange->ReadAllAsync();
        co_return HttpResponse(std::move(exchange));
    }
}

void HttpClient::SetCookie(const QNetworkCookie& cookie) {
    std::lock_guard lock(g_cookieMutex);
    Jar().insertCookie(cookie);
}

QList<QNetworkCookie> HttpClient::CookiesFor(const QUrl& url) {
    std::lock_guard lock(g_cookieMutex);
    return Jar().cookiesForUrl(url);
}

HttpLimits HttpClient::Limits() {
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

void HttpClient::SetLimits(const HttpLimits& limits) {
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

namespace {
// 127.0.0.0/8, ::1 (also as a mapped IPv4 address) and the name localhost.
bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}
} // namespace

QUrl HttpClient::MapAddress(const QUrl& url) {
    const QByteArray map = qgetenv("BRIGHTMERE_HOST_MAP");
    if (map.isEmpty()) return url;
    for (const QByteArray& entry : map.split(';')) {
        int eq = entry.indexOf('=');
        if (eq <= 0) continue;
        QUrl from(QString::fromUtf8(entry.left(eq).trimmed()));
        QUrl to(QString::fromUtf8(entry.mid(eq + 1).trimmed()));
        if (!from.isValid() || from.host().isEmpty() || !to.isValid() || to.host().isEmpty()) continue;
        if (from.scheme().compare(url.scheme(), Qt::CaseInsensitive) != 0) continue;
        if (from.host().compare(url.host(), Qt::CaseInsensitive) != 0) continue;
        if (from.port() != -1 && from.port() != url.port(DefaultPort(url))) continue;
        // The map exists for the loopback test server; it never sends a
        // request to another machine, least of all an https one over http.
        if (!IsLoopbackHost(to.host())) {
            qCWarning(Logging::Network, "BRIGHTMERE_HOST_MAP entry for %s ignored: %s is not a loopback address",
                      qPrintable(from.host()), qPrintable(to.host()));
            continue;
        }
        QUrl mapped = url;
        mapped.setScheme(to.scheme());
        mapped.setHost(to.host());
        mapped.setPort(to.port());
        QString prefix = to.path();
        while (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
        if (!prefix.isEmpty()) mapped.setPath(prefix + url.path());
        return mapped;
    }
    return url;
}

} // namespace Quorvel::BrightmereApp::Platform::Http
