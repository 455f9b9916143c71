/*
 * Sends JSON, picture, POST and PUT requests through one shared retry loop. The public calls hand
 * their arguments to RunAsync, which asks the network gate, runs AttemptAsync and decides by the
 * type of the exception what comes next. HttpDownloadException passes through the loop and ends
 * the call, while HttpRequestException and HttpTransportException can lead to a pause and another
 * attempt. The status of the running attempt goes back through a reference, so it is known even if
 * the attempt throws. Query parsing and cookie setting stand apart from this path.
 */
#include "core/Http/HttpHelper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpRequestException.h"
#include "core/Telemetry.h"
#include "platform/Clock.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Core::Helpers {

using Exceptions::HttpDownloadException;
using Exceptions::HttpRequestException;
using Platform::Http::HttpClient;
using Platform::Http::HttpCompletionOption;
using Platform::Http::HttpRequestMessage;
using Platform::Http::HttpResponse;
using Platform::Http::HttpResponseMessage;
using Platform::Http::HttpStatusCode;
using Platform::Http::HttpTransportException;

// GCC 12 destroys some temporaries of a co_await expression twice: values
// that live across a co_await are named variables here.

namespace {

constexpr std::chrono::milliseconds kPause{2000};
// The code shown for our own failures, which carry none of their own.
constexpr quint32 kOwnFailureCode = 0x80131500;

// The cast to unsigned keeps negative codes free of a minus sign: -1 gives "FFFFFFFF", and 0 gives
// "80131500".
QString Hex(qint32 code) { return QString::number(code ? quint32(code) : kOwnFailureCode, 16).toUpper(); }

// Decodes with the charset named in the Content-Type header, quoted or not. A missing charset, or
// one QStringDecoder doesn't know, falls back to UTF-8.
QString DecodeText(const HttpResponseMessage& message, const QByteArray& body) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto match = charset.match(QString::fromLatin1(message.Header("Content-Type")));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

bool IsPictureMediaType(const HttpResponseMessage& message, const QUrl& requestUri) {
    static const QRegularExpression image(QStringLiteral("image/*"), QRegularExpression::CaseInsensitiveOption);
    if (image.match(message.MediaType()).hasMatch()) return true;
    // Without an image media type, the address word and the blob header are both required.
    return requestUri.toString().contains(HttpHelper::PictureCdnDomainWord, Qt::CaseInsensitive) &&
           message.HasHeader("x-ms-blob-type") &&
           QString::fromLatin1(message.Header("x-ms-blob-type"))
                   .compare(QLatin1String("BlockBlob"), Qt::CaseInsensitive) == 0;
}

// Gives 0 when there is no inner failure.
qint32 InnerCode(const Platform::Exception& e) {
    auto inner = Platform::ToException(e.InnerException());
    return inner ? inner->HResult() : 0;
}

bool InBackgroundTask() { return Telemetry::Source() == Enums::TelemetrySource::BackgroundTask; }

} // namespace

// Makes one request and sorts its failures for RunAsync: HttpRequestException for those worth
// another attempt, HttpDownloadException for those that a repetition would not change. Exceptions
// from sending pass through as they are.
QCoro::Task<HttpHelper::Outcome> HttpHelper::AttemptAsync(Operation operation, const QUrl& requestUri,
                                                          const HttpStringContent& content, int attempts,
                                                          const QDeadlineTimer& deadline,
                                                          std::optional<HttpStatusCode>& status) {
    const bool isGet = operation == Operation::Json || operation == Operation::Picture;
    HttpRequestMessage request;
    request.RequestUri = requestUri;
    // An attempt gets only what is left of the call's time. With a limit of 30000 ms, a first
    // attempt of 8000 ms and the 2000 ms pause leave 20000 ms for the second. The lower bound of 1
    // ms keeps an expired deadline from giving a time-out of zero.
    if (!deadline.isForever())
        request.Timeout = std::max(std::chrono::milliseconds(1), std::chrono::milliseconds(deadline.remainingTime()));
    if (!isGet) {
        request.Method = operation == Operation::Post ? "POST" : "PUT";
        request.Content = content.Text.toUtf8();
        request.Headers.append(qMakePair(QByteArray("Content-Type"), content.MediaType + "; charset=utf-8"));
    }
    // A GET returns once the headers are in, so its status and media type are checked before the
    // body is read. POST and PUT wait for the complete content.
    HttpResponse response =
        co_await HttpClient::SendAsync(std::move(request), isGet ? HttpCompletionOption::ResponseHeadersRead
                                                                 : HttpCompletionOption::ResponseContentRead);
    const HttpResponseMessage message = response.Message();
    // Set before any check, so that RunAsync can report the status if something below throws.
    status = message.StatusCode;

    // A 302 is final: the redirect is not followed, and its target is kept in the exception's
    // redirect address.
    if (message.StatusCode == HttpStatusCode::Found) {
        HttpRequestException found(FoundMessage, message, attempts);
        throw HttpDownloadException(found, message, attempts);
    }
    // 304 counts as an answer for POST and PUT but as a failure for a GET. Other refusals, such as
    // 404 or 500, throw the kind that may be retried.
    const bool accepted =
        message.IsSuccessStatusCode() || (!isGet && message.StatusCode == HttpStatusCode::NotModified);
    if (!accepted) throw HttpRequestException(message, attempts);

    Outcome outcome;
    if (!isGet) {
        Telemetry::TrackNetworkStatistics(true, Platform::Http::ToString(message.StatusCode), QString());
        outcome.Answer.StatusCode = message.StatusCode;
        outcome.Answer.IsSuccessStatusCode = message.IsSuccessStatusCode();
        // This read isn't wrapped as the one for GET is: a failure here reaches the handlers in
        // RunAsync with its own type.
        const QByteArray body = co_await response.ReadContentAsync();
        outcome.Answer.Body = DecodeText(message, body);
        co_return outcome;
    }

    const bool json = operation == Operation::Json;
    const bool typeOk = json ? message.MediaType().compare(QLatin1String("application/json"), Qt::CaseInsensitive) == 0
                             : IsPictureMediaType(message, requestUri);
    // Ends the call at once, without reading the body.
    if (!typeOk) {
        HttpRequestException wrongType(UnexpectedContentTypeMessage.arg(message.MediaType()), message, attempts);
        throw HttpDownloadException(wrongType, message, attempts);
    }

    // Any failure while taking the body makes this attempt fail and lets the next one try.
    std::exception_ptr bodyFailure;
    try {
        QByteArray body = co_await response.ReadContentAsync();
        if (json) outcome.Text = DecodeText(message, body);
        else outcome.Bytes = std::move(body);
        // Unlike the throws above, this HttpDownloadException does not end the call: the catch
        // below picks it up and it leaves as an HttpRequestException, so an empty body is tried
        // again. JSON made up of white space counts as empty.
        if (json ? outcome.Text.trimmed().isEmpty() : outcome.Bytes.isEmpty()) {
            HttpRequestException empty(NoContentMessage, message, attempts);
            throw HttpDownloadException(empty, message, attempts);
        }
        // For a GET, success is recorded only after a body with content has arrived.
        Telemetry::TrackNetworkStatistics(true, Platform::Http::ToString(message.StatusCode), QString());
    } catch (...) {
        bodyFailure = std::current_exception();
    }
    if (bodyFailure) {
        auto met = Platform::ToException(bodyFailure);
        HttpRequestException failed(QStringLiteral("Error: %1 Message: %2").arg(Hex(met->HResult()), met->Message()),
                                    bodyFailure, message, attempts);
        // The same body would come again: a body over the cap ends the call.
        if (dynamic_cast<const Platform::Http::HttpContentTooLargeException*>(met.get()))
            throw HttpDownloadException(failed, message, attempts);
        // Leaves as HttpRequestException with the original failure inside, which lets RunAsync
        // retry.
        throw failed;
    }
    co_return outcome;
}

// Repeats AttemptAsync until it returns an outcome or a rule below ends the call. A closed network
// gate uses up an attempt too: with maxRetry 3 and the gate closed throughout, three checks and
// three pauses take about 6 s before the call fails, unless the deadline passes first.
QCoro::Task<HttpHelper::Outcome> HttpHelper::RunAsync(Operation operation, QUrl requestUri, HttpStringContent content,
                                                      bool bypassException, int maxRetry,
                                                      Enums::NetworkConstraint networkConstraint) {
    int attempts = 0;
    std::optional<HttpStatusCode> status;
    // One deadline for the whole call: its attempts and the pauses between them.
    const std::chrono::milliseconds timeout = HttpClient::Limits().RequestTimeout;
    const QDeadlineTimer deadline =
        timeout.count() > 0 ? QDeadlineTimer(timeout) : QDeadlineTimer(QDeadlineTimer::Forever);
    for (;;) {
        // Reached when the gate was closed on the last attempt, or straight away if maxRetry is 0
        // or less. A last attempt that was really sent throws from its handler instead.
        if (attempts >= maxRetry) {
            HttpRequestException exhausted(AllAttemptsFailedMessage);
            throw HttpDownloadException(exhausted, requestUri, attempts);
        }
        // Skipped for the first attempt, so a call whose maxRetry allows one gets past this check
        // at least once.
        if (attempts > 0 && deadline.hasExpired()) {
            HttpRequestException late(TimedOutMessage.arg(timeout.count()));
            throw HttpDownloadException(late, requestUri, attempts, status);
        }
        ++attempts;
        // Keeps the status of an earlier attempt out of a failure that happens before any response
        // arrives.
        status.reset();
        if (Device::IsNetworkAvailable(networkConstraint)) {
            try {
                // The co_await has to stay inside the try: if the task were returned without being
                // awaited here, the handlers below would not see its exceptions.
                co_return co_await AttemptAsync(operation, requestUri, content, attempts, deadline, status);
            } catch (const Platform::Http::HttpTimeoutException&) {
                // Not retried, because the attempt had been given all the time that was left for
                // the call.
                HttpRequestException late(TimedOutMessage.arg(timeout.count()), std::current_exception());
                throw HttpDownloadException(late, requestUri, attempts, status);
            } catch (const HttpRequestException& e) {
                // In a background task, a second attempt that again cannot connect ends the call,
                // even if maxRetry would allow more.
                const bool refused =
                    InBackgroundTask() && attempts >= 2 && InnerCode(e) == Platform::Http::ErrorCodes::CannotConnect;
                // If none of these holds, control leaves the handler and goes on to the pause.
                if (bypassException || attempts >= maxRetry || refused)
                    throw HttpDownloadException(e, e.ResponseMessage(), e.Attempts());
            } catch (const HttpTransportException& e) {
                // Failures below the HTTP level get at most one repetition in a background task;
                // elsewhere maxRetry decides.
                if (bypassException || (InBackgroundTask() && attempts > 1) || attempts >= maxRetry) {
                    // A server that stalled was reached: its name did resolve.
                    const bool stalled = e.HResult() == Platform::Http::ErrorCodes::TransferTimedOut;
                    HttpRequestException unresolved(stalled ? StalledMessage : NotResolvedMessage,
                                                    std::current_exception());
                    throw HttpDownloadException(unresolved, requestUri, attempts, status);
                }
            }
        }
        // Runs after a failed attempt as well as after a closed gate, and always for its full
        // length, even if the deadline passes meanwhile.
        co_await Platform::Delay::Wait(kPause);
        status.reset();
    }
}

// Passes false for bypassException, so failures follow the normal retry rules.
QCoro::Task<QString> HttpHelper::GetJsonStringAsync(QUrl requestUri, int maxRetry,
                                                    Enums::NetworkConstraint networkConstraint) {
    HttpStringContent noContent;
    Outcome outcome = co_await RunAsync(Operation::Json, std::move(requestUri), std::move(noContent), false, maxRetry,
                                        networkConstraint);
    co_return std::move(outcome.Text);
}

// Returns only for a success status or 304; any other status ends in an exception, so callers
// don't find it in the result.
QCoro::Task<HttpPostResult> HttpHelper::PostAsync(QUrl requestUri, HttpStringContent content, int maxRetry,
                                                  Enums::NetworkConstraint networkConstraint) {
    Outcome outcome = co_await RunAsync(Operation::Post, std::move(requestUri), std::move(content), false, maxRetry,
                                        networkConstraint);
    co_return std::move(outcome.Answer);
}

QCoro::Task<HttpPostResult> HttpHelper::PutAsync(QUrl requestUri, HttpStringContent content, int maxRetry,
                                                 Enums::NetworkConstraint networkConstraint) {
    Outcome outcome = co_await RunAsync(Operation::Put, std::move(requestUri), std::move(content), false, maxRetry,
                                        networkConstraint);
    co_return std::move(outcome.Answer);
}

// Holds the complete picture in memory; nothing is streamed to the caller piece by piece.
QCoro::Task<QByteArray> HttpHelper::GetPictureStreamAsync(QUrl requestUri, bool bypassException, int maxRetry,
                                                          Enums::NetworkConstraint networkConstraint) {
    HttpStringContent noContent;
    Outcome outcome = co_await RunAsync(Operation::Picture, std::move(requestUri), std::move(noContent),
                                        bypassException, maxRetry, networkConstraint);
    co_return std::move(outcome.Bytes);
}

QCoro::Task<> HttpHelper::DownloadPictureAsync(QUrl requestUri, QString destinationFile, bool bypassException,
                                               int maxRetry, Enums::NetworkConstraint networkConstraint) {
    // Fails immediately when the gate is closed, without the pauses RunAsync would make, and
    // reports one attempt although no request was sent.
    if (!Device::IsNetworkAvailable(networkConstraint)) {
        HttpRequestException offline(AllAttemptsFailedMessage);
        throw HttpDownloadException(offline, requestUri, 1);
    }
    // The gate was asked above with the caller's constraint; the attempts use the default one.
    QByteArray picture =
        co_await GetPictureStreamAsync(requestUri, bypassException, maxRetry, Enums::NetworkConstraint::Default);

    // Written next to the target and renamed over it only when complete; the
    // temporary file goes away when anything fails.
    auto written = Platform::Threading::RunBlocking(
        [path = destinationFile, bytes = std::move(picture)] { Platform::Storage::WriteFileAtomically(path, bytes); });
    // Waits for the write to finish, so its failure reaches the caller. It is not converted into
    // HttpDownloadException here.
    co_await std::move(written);
}

// Probes with up to three attempts. A closed gate gives an empty result at once, without a
// request.
QCoro::Task<std::optional<HttpStatusCode>> HttpHelper::TestAvilabilityEndpointAsync(QUrl endpoint) {
    if (!Device::IsNetworkAvailable(Enums::NetworkConstraint::NetworkAvailability)) co_return std::nullopt;
    std::optional<HttpStatusCode> status;
    try {
        co_await GetJsonStringAsync(std::move(endpoint), 3, Enums::NetworkConstraint::NetworkAvailability);
        status = HttpStatusCode::Ok;
    } catch (const HttpDownloadException& e) {
        // The exception carries the status of the response, so a 200 with an unexpected media type
        // still yields 200, and a lasting 404 yields 404. It is empty when no response arrived.
        status = e.StatusCode();
    } catch (...) {}
    co_return status;
}

// Splits the query into decoded pairs. "a=1&b&&=x" gives a with "1" and b with an empty text;
// empty pairs and pairs without a name are skipped. The check for an empty address stands outside
// the try, so that failure is not sent to telemetry.
Platform::OrderedMap<QString, QString> HttpHelper::QueryDictionary(const QUrl& uri) {
    if (uri.isEmpty()) throw Platform::ArgumentNullException(QStringLiteral("uri"));
    try {
        Platform::OrderedMap<QString, QString> result;
        if (!uri.hasQuery()) return result;
        // The query as it travels; the fragment is never part of it.
        const QByteArray query = uri.query(QUrl::FullyEncoded).toLatin1();
        // Splitting comes before decoding, so an encoded separator stays within its value:
        // "a=1%262" gives "1&2". A "+" is not turned into a space.
        for (const QByteArray& pair : query.split('&')) {
            if (pair.isEmpty()) continue;
            QList<QByteArray> parts = pair.split('=');
            if (parts[0].isEmpty()) continue;
            QString key = QUrl::fromPercentEncoding(parts[0]);
            QString value = parts.size() > 1 ? QUrl::fromPercentEncoding(parts[1]) : QStringLiteral("");
            // Keys are compared in decoded form, and a repeated key fails the whole call instead
            // of replacing the first value.
            if (!result.insert(key, value)) throw Platform::ArgumentException(Extensions::DuplicateKeyMessage(key));
        }
        return result;
    } catch (...) {
        // The address goes along with the report, and the rethrow lets the caller see the same
        // exception.
        StringProperties properties{{QStringLiteral("Uri"), uri.toString()}};
        Telemetry::TrackException(std::current_exception(), Enums::ExceptionCode::HPH001, QString(), &properties);
        throw;
    }
}

// Hands the cookie to HttpClient. No expiration date is set, which makes it a session cookie in
// Qt's terms.
void HttpHelper::SetCookieValue(const QString& name, const QString& domain, const QString& path, const QString& value) {
    QNetworkCookie cookie(name.toUtf8(), value.toUtf8());
    cookie.setDomain(domain);
    cookie.setPath(path);
    HttpClient::SetCookie(cookie);
}

} // namespace Quorvel::BrightmereApp::Core::Helpers
