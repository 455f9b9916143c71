/*
 * Serves canned HTTP answers from a background thread and keeps a record of what clients sent. The
 * constructor starts the thread and has a Worker listen there; each accepted socket gets a
 * Connection, which buffers bytes, cuts out one request at a time and asks
 * HttpFixtureServer::Answer what to send. Routes and recorded requests are shared between the
 * test's thread and the server thread, so they are touched only under mutex_. Sockets, timers and
 * route handlers run on the server thread alone.
 */
#include "tests/support/HttpFixtureServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace Brightmere::Test {

FixtureResponse FixtureResponse::Json(QByteArray body, int status) {
    return Bytes(std::move(body), "application/json; charset=utf-8", status);
}
FixtureResponse FixtureResponse::Bytes(QByteArray body, QByteArray contentType, int status) {
    FixtureResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append({"Content-Type", std::move(contentType)});
    return r;
}
FixtureResponse FixtureResponse::File(const QString& path, QByteArray contentType) {
    QFile f(path);
    // A file that cannot be opened becomes a 404 answer, so a wrong fixture path shows up in the
    // client and not as an error here.
    if (!f.open(QIODevice::ReadOnly)) return Status(404);
    return Bytes(f.readAll(), std::move(contentType));
}
FixtureResponse FixtureResponse::Redirect(QByteArray location, int status) {
    FixtureResponse r;
    r.status = status;
    r.headers.append({"Location", std::move(location)});
    return r;
}
FixtureResponse FixtureResponse::Status(int status) {
    FixtureResponse r;
    r.status = status;
    return r;
}

QByteArray RecordedRequest::Header(const QByteArray& name) const {
    // The first match wins when a header was sent more than once.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

namespace {

QByteArray Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// One connection: parses requests one after another (keep-alive) and answers.
class Connection : public QObject {
public:
    // The socket becomes a child, so it goes when the connection does. Deletion is deferred
    // because the disconnected signal comes from that very socket, which must outlive its own
    // emission.
    Connection(QTcpSocket* socket, HttpFixtureServer* server) : socket_(socket), server_(server) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { OnRead(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }

private:
    void OnRead() {
        buffer_ += socket_->readAll();
        while (!busy_ && TryParse()) {}
    }

    // Takes one complete request off the front of buffer_ and starts its answer. It returns false
    // even after a success: the loop that goes on to the next buffered request is the one in Send
    // or Drip, once the answer is written.
    bool TryParse() {
        int end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) return false;
        QList<QByteArray> lines = buffer_.left(end).split('\n');
        RecordedRequest req;
        // "GET /a?x=1 HTTP/1.1" gives method "GET", target "/a?x=1", path "/a" and query "x=1".
        // Missing parts come out empty.
        QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.target = first.value(1);
        int q = req.target.indexOf('?');
        req.path = q < 0 ? req.target : req.target.left(q);
        req.query = q < 0 ? QByteArray() : req.target.mid(q + 1);
        qint64 length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i].trimmed();
            int colon = line.indexOf(':');
            if (colon <= 0) continue;
            QByteArray k = line.left(colon).trimmed(), v = line.mid(colon + 1).trimmed();
            req.headers.append({k, v});
            if (k.compare("Content-Length", Qt::CaseInsensitive) == 0) length = v.toLongLong();
        }
        // Nothing has been removed yet, so an incomplete body just waits for more data and the
        // headers are parsed again. With the blank line found at 40 and a length of 5, 49 bytes
        // are needed.
        if (buffer_.size() < end + 4 + length) return false;
        req.body = buffer_.mid(end + 4, length);
        buffer_.remove(0, end + 4 + length);
        // The answer is chosen and the request recorded before any delay, so a test can see the
        // request while its client is still waiting.
        FixtureResponse resp = server_->Answer(req);
        // Set before sending, as Send may run at once and clears it when done. Until then OnRead
        // only collects bytes, which keeps answers in request order.
        busy_ = true;
        QPointer<Connection> self(this);
        auto send = [self, resp, head = req.method == "HEAD"] {
            if (!self) return;
            self->Send(resp, head);
        };
        if (resp.delayMs > 0) QTimer::singleShot(resp.delayMs, this, send);
        else send();
        return false;
    }

    void Send(const FixtureResponse& resp, bool head) {
        // busy_ stays true here and after a cut body, so requests still in the buffer get no
        // answer on a closing connection.
        if (resp.drop) {
            socket_->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + ' ' + Reason(resp.status) + "\r\n";
        for (const auto& [k, v] : resp.headers) out += k + ": " + v + "\r\n";
        // The length is that of the whole body even for HEAD or a cut answer; for a cut one, that
        // mismatch is what lets the client notice the missing bytes.
        out += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
        out += resp.cutAfterBytes >= 0 ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (!head && resp.dripEveryMs > 0) {
            socket_->write(out);
            Drip(resp.body, resp.dripEveryMs);
            return;
        }
        socket_->write(out);
        // Written on its own, the body is shared with the route, not copied.
        if (!head) socket_->write(resp.cutAfterBytes >= 0 ? resp.body.left(resp.cutAfterBytes) : resp.body);
        if (resp.cutAfterBytes >= 0) {
            socket_->flush();
            socket_->disconnectFromHost();
            return;
        }
        busy_ = false;
        while (!busy_ && TryParse()) {}
    }

    // Sends one byte per timer shot and calls itself with the remainder. "abc" every 10 ms goes
    // out at about 10, 20 and 30 ms; the empty remainder then frees the connection for the next
    // request. If the client has left, the chain ends.
    void Drip(QByteArray rest, int everyMs) {
        if (rest.isEmpty()) {
            busy_ = false;
            while (!busy_ && TryParse()) {}
            return;
        }
        QTimer::singleShot(everyMs, this, [this, rest, everyMs] {
            if (socket_->state() != QAbstractSocket::ConnectedState) return;
            socket_->write(rest.left(1));
            Drip(rest.mid(1), everyMs);
        });
    }

    QTcpSocket* socket_;
    HttpFixtureServer* server_;
    // Bytes received but not yet parsed: part of a request, or several in a row.
    QByteArray buffer_;
    bool busy_ = false;
};

class Worker : public QObject {
public:
    explicit Worker(HttpFixtureServer* server) : server_(server) {}
    // Must run on the worker's thread, since the QTcpServer created here belongs to the thread
    // that creates it. Port 0 lets the system pick a free one; a return of 0 means failure.
    quint16 Listen() {
        tcp_ = new QTcpServer(this);
        if (!tcp_->listen(QHostAddress::LocalHost, 0)) return 0;
        connect(tcp_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = tcp_->nextPendingConnection()) new Connection(s, server_);
        });
        return tcp_->serverPort();
    }

private:
    HttpFixtureServer* server_;
    QTcpServer* tcp_ = nullptr;
};

} // namespace

HttpFixtureServer::HttpFixtureServer() {
    thread_.setObjectName(QStringLiteral("http-fixture"));
    thread_.start();
    // The worker is moved before Listen is invoked, so the call is queued to the server thread.
    // The semaphore holds the constructor until port_ is written, which also keeps the captured
    // reference to ready valid.
    auto* worker = new Worker(this);
    worker->moveToThread(&thread_);
    worker_ = worker;
    QSemaphore ready;
    QMetaObject::invokeMethod(worker, [this, worker, &ready] {
        port_ = worker->Listen();
        ready.release();
    });
    ready.acquire();
    if (port_ == 0) throw std::runtime_error("fixture server cannot listen on 127.0.0.1");
}

HttpFixtureServer::~HttpFixtureServer() {
    // The worker is deleted on its own thread while the event loop still runs, and only then is
    // the loop ended. The blocking call would deadlock if the server were destroyed from one of
    // its own handlers.
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QString HttpFixtureServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void HttpFixtureServer::Route(const QByteArray& method, const QByteArray& path, FixtureResponse response) {
    RouteSequence(method, path, {std::move(response)});
}

void HttpFixtureServer::RouteSequence(const QByteArray& method, const QByteArray& path,
                                      std::vector<FixtureResponse> responses) {
    std::lock_guard lock(mutex_);
    // Setting a route again replaces it and restarts its sequence. Paths are compared as text, so
    // "/a" and "/a?x=1" are separate routes.
    std::erase_if(routes_, [&](const Route_& r) { return r.method == method && r.path == path; });
    routes_.push_back({method, path, std::move(responses), 0, {}});
}

void HttpFixtureServer::RouteHandler(const QByteArray& method, const QByteArray& path, Handler handler) {
    std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const Route_& r) { return r.method == method && r.path == path; });
    routes_.push_back({method, path, {}, 0, std::move(handler)});
}

void HttpFixtureServer::ClearRoutes() {
    std::lock_guard lock(mutex_);
    routes_.clear();
}

std::vector<RecordedRequest> HttpFixtureServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> HttpFixtureServer::RequestsTo(const QByteArray& path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

void HttpFixtureServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

FixtureResponse HttpFixtureServer::Answer(const RecordedRequest& request) {
    Handler handler;
    FixtureResponse response = FixtureResponse::Status(404);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // The first matching route in order of registration wins: with "/a" registered before
        // "/a?x=1", a request for "/a?x=1" gets the answer of "/a".
        for (auto& r : routes_) {
            bool withQuery = r.path.contains('?');
            if (r.method != request.method || (withQuery ? r.path != request.target : r.path != request.path)) continue;
            if (r.handler) {
                handler = r.handler;
            } else if (!r.responses.empty()) {
                // With two responses, next values 0, 1, 2 pick indexes 0, 1, 1. An empty sequence
                // leaves the 404 in place.
                response = r.responses[std::min(r.next, r.responses.size() - 1)];
                ++r.next;
            }
            break;
        }
    }
    // The handler is a copy called after the lock is released, so it may itself change routes or
    // read the requests; mutex_ is not recursive.
    return handler ? handler(request) : response;
}

} // namespace Brightmere::Test
