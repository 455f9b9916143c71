#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Brightmere::Test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct FixtureResponse {
    int status = 200;
    QByteArray body;
    HeaderList headers;     // e.g. {"Content-Type", "application/json"}
    int delayMs = 0;        // wait before answering
    bool drop = false;      // close the connection without an answer
    int cutAfterBytes = -1; // announce the whole body, send this many bytes, then close
    int dripEveryMs = 0;    // send the body one byte at a time, one every this many ms

    static FixtureResponse Json(QByteArray body, int status = 200);
    static FixtureResponse Bytes(QByteArray body, QByteArray contentType, int status = 200);
    static FixtureResponse File(const QString& path, QByteArray contentType);
    static FixtureResponse Redirect(QByteArray location, int status = 302);
    static FixtureResponse Status(int status);
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QByteArray path;   // without the query
    QByteArray query;
    HeaderList headers;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const; // case-insensitive; empty when absent
};

// A loopback HTTP/1.1 server for tests, on 127.0.0.1 and a free port, running
// on its own thread so that blocking and asynchronous clients both work.
// Routes match method and path (the query is ignored unless the route has one);
// an unmatched request gets 404. Every request is recorded.
class HttpFixtureServer {
public:
    using Handler = std::function<FixtureResponse(const RecordedRequest&)>;

    HttpFixtureServer();
    ~HttpFixtureServer();
    HttpFixtureServer(const HttpFixtureServer&) = delete;
    HttpFixtureServer& operator=(const HttpFixtureServer&) = delete;

    quint16 Port() const { return port_; }
    QString BaseUrl() const; // "http://127.0.0.1:PORT"

    void Route(const QByteArray& method, const QByteArray& path, FixtureResponse response);
    // Successive answers; the last one repeats.
    void RouteSequence(const QByteArray& method, const QByteArray& path, std::vector<FixtureResponse> responses);
    void RouteHandler(const QByteArray& method, const QByteArray& path, Handler handler);
    void ClearRoutes();

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(const QByteArray& path) const;
    void ClearRequests();

    // Internal: picks the answer for a request and records it.
    FixtureResponse Answer(const RecordedRequest& request);

private:
    struct Route_ {
        QByteArray method, path;
        std::vector<FixtureResponse> responses;
        std::size_t next = 0;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Route_> routes_;
    std::vector<RecordedRequest> requests_;
    QThread thread_;
    QObject* worker_ = nullptr;
    quint16 port_ = 0;
};

} // namespace Brightmere::Test
