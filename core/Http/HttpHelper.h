#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QString>
#include <QUrl>
#include <optional>

#include "core/Device/DeviceEnums.h"
#include "platform/Http/HttpStatusCode.h"
#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core::Helpers {

// A text body, sent UTF-8 encoded as "<MediaType>; charset=utf-8".
struct HttpStringContent {
    QString Text;
    QByteArray MediaType = "text/plain";
};

// The answer of a POST or PUT.
struct HttpPostResult {
    Platform::Http::HttpStatusCode StatusCode = Platform::Http::HttpStatusCode::None;
    bool IsSuccessStatusCode = false;
    QString Body;
};

// The one road to the network for the picture services and the support
// tickets. Every call makes at most maxRetry attempts within the whole-request
// deadline of the HTTP limits, waits while the network
// gate is closed, pauses 2 s after an attempt that did not end the call,
// never follows redirects, checks what came back, and fails with
// HttpDownloadException. Callers must run on a thread with an event loop.
class HttpHelper {
public:
    static inline const QString AllAttemptsFailedMessage = QStringLiteral("All download attempts are failed!");
    static inline const QString FoundMessage = QStringLiteral("Content not available (found).");
    static inline const QString UnexpectedContentTypeMessage =
        QStringLiteral("The content type '%1' of the response is not expected!");
    static inline const QString NoContentMessage = QStringLiteral("Response with no content.");
    static inline const QString TimedOutMessage = QStringLiteral("The request did not complete within %1 ms");
    static inline const QString NotResolvedMessage = QStringLiteral("The server address or name could not be resolved");
    static inline const QString StalledMessage =
        QStringLiteral("The server stopped sending: nothing arrived within the transfer time-out");
    // Addresses of the picture content-delivery network contain this word; its
    // blob answers may come without an image media type.
    static inline const QString PictureCdnDomainWord = QStringLiteral("akamaized");

    // The body of a JSON answer (never blank).
    static QCoro::Task<QString> GetJsonStringAsync(QUrl requestUri, int maxRetry,
                                                   Enums::NetworkConstraint networkConstraint);
    static QCoro::Task<HttpPostResult> PostAsync(QUrl requestUri, HttpStringContent content, int maxRetry,
                                                 Enums::NetworkConstraint networkConstraint);
    static QCoro::Task<HttpPostResult> PutAsync(QUrl requestUri, HttpStringContent content, int maxRetry,
                                                Enums::NetworkConstraint networkConstraint);
    // The whole picture body. bypassException: no retry after a failed attempt.
    static QCoro::Task<QByteArray> GetPictureStreamAsync(QUrl requestUri, bool bypassException, int maxRetry,
                                                         Enums::NetworkConstraint networkConstraint);
    // Writes the picture into destinationFile; the file is replaced only once
    // the whole picture has arrived and passed the checks, and nothing is left
    // behind when it fails.
    static QCoro::Task<> DownloadPictureAsync(QUrl requestUri, QString destinationFile, bool bypassException,
                                              int maxRetry, Enums::NetworkConstraint networkConstraint);
    // The status the endpoint answered (200 for a JSON answer), or none. Never fails.
    static QCoro::Task<std::optional<Platform::Http::HttpStatusCode>> TestAvilabilityEndpointAsync(QUrl endpoint);

    static Platform::OrderedMap<QString, QString> QueryDictionary(const QUrl& uri);
    static void SetCookieValue(const QString& name, const QString& domain, const QString& path, const QString& value);

private:
    enum class Operation { Json, Picture, Post, Put };
    struct Outcome {
        QString Text;
        QByteArray Bytes;
        HttpPostResult Answer;
    };
    static QCoro::Task<Outcome> RunAsync(Operation operation, QUrl requestUri, HttpStringContent content,
                                         bool bypassException, int maxRetry,
                                         Enums::NetworkConstraint networkConstraint);
    static QCoro::Task<Outcome> AttemptAsync(Operation operation, const QUrl& requestUri,
                                             const HttpStringContent& content, int attempts,
                                             const QDeadlineTimer& deadline,
                                             std::optional<Platform::Http::HttpStatusCode>& status);
};

} // namespace Quorvel::BrightmereApp::Core::Helpers
