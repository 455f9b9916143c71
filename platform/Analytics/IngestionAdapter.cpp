/*
 * Sends one HTTP request to the ingestion service as a coroutine and turns whatever is not a 2xx
 * answer into an exception. LogsUrl builds the address, and its empty result for an unusable
 * endpoint is what SendAsync rejects before anything goes out. The request uses the worker's
 * network access, so the coroutine has to be started on that thread.
 */
#include "platform/Analytics/IngestionAdapter.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

#include "platform/Analytics/AnalyticsWorker.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

// The arguments are taken by value because the coroutine outlives the call: references could
// dangle once it suspends.
QCoro::Task<QByteArray> IngestionAdapter::SendAsync(QUrl url, QByteArray method, HeaderList headers, QByteArray body) {
    if (disposed_) throw ObjectDisposedException(QStringLiteral("The network adapter has been disposed."));
    QNetworkAccessManager* nam = AnalyticsWorker::Network();
    if (!nam || !AnalyticsWorker::IsWorkerThread())
        throw InvalidOperationException(QStringLiteral("Ingestion requests run on the analytics worker."));
    if (!url.isValid() || url.isEmpty()) throw IngestionException(QStringLiteral("No ingestion endpoint."), 0);

    QNetworkRequest request(url);
    // Redirects are not followed: a 307 comes back as status 307 and fails the range check below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    // The coroutine can resume from within the reply's own finished signal, so the reply is
    // deleted later, from the event loop, and not under the code that is emitting.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(nam->sendCustomRequest(request, method, body),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    co_await qCoro(reply.get()).waitForFinished();

    // Without an HTTP answer the attribute is invalid and converts to 0, which selects the error
    // text of the network layer below.
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray answer = reply->readAll();
    if (status < 200 || status > 299) {
        QString why = status ? QStringLiteral("Ingestion answered %1").arg(status)
                             : QStringLiteral("Ingestion request failed: %1").arg(reply->errorString());
        throw IngestionException(why, status);
    }
    co_return answer;
}

QUrl IngestionAdapter::LogsUrl(const QString& endpoint) {
    // Trailing slashes go so that the path joins with exactly one: a base ending in "/in//" gives
    // "/in/logs".
    QString base = endpoint.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (base.isEmpty()) return {};
    QUrl url(base + QStringLiteral("/logs?api-version=1.0.0"), QUrl::StrictMode);
    // A bare name without a scheme parses as a relative path, so being valid is not enough: host
    // and scheme are checked too.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    return url;
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
