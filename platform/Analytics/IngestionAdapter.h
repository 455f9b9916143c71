#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>
#include <atomic>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

// A request the ingestion service did not take: no answer, or an answer
// outside 200-299 (its status is in StatusCode, 0 without an answer).
class IngestionException : public Exception {
public:
    IngestionException(QString message, int statusCode) : Exception(std::move(message)), status_(statusCode) {}
    QString TypeName() const override { return QStringLiteral("IngestionException"); }
    int StatusCode() const { return status_; }

private:
    int status_;
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The client's HTTP adapter. Requests run on the analytics worker thread.
class IngestionAdapter {
public:
    // A request that has had no answer for this long fails, so that a stalled
    // server cannot hold a flush for ever.
    static constexpr int kTransferTimeoutMs = 30000;

    ~IngestionAdapter() { Dispose(); }
    void Dispose() { disposed_ = true; }

    // On the worker thread only. Gives the answer's body; throws
    // IngestionException when the request fails, ObjectDisposedException after
    // Dispose.
    QCoro::Task<QByteArray> SendAsync(QUrl url, QByteArray method, HeaderList headers, QByteArray body);

    // "<endpoint>/logs?api-version=1.0.0"; an empty URL when the endpoint is
    // empty or not an http(s) address.
    static QUrl LogsUrl(const QString& endpoint);

private:
    std::atomic<bool> disposed_{false};
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
