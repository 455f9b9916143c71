#pragma once
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Enums/ExceptionCode.h"
#include "platform/Http/HttpClient.h"

namespace Quorvel::BrightmereApp::Core::Updates {

// The address rule of the maker's server: every request goes to
// "https://" + host + "/api/v1.0/" + service path + "/" + product id.
// The host is a build option; without one the features that need the server
// answer "not available" and send nothing.
class MakerServer {
public:
    static inline const QString ProductId = QStringLiteral("w7kqzr");
    static inline const QString VersionPrefix = QStringLiteral("/api/v1.0/");

    static QString Host();
    // Empty when no usable host is configured (a bare host name is expected).
    static QUrl ServiceAddress(const QString& servicePath);
    static bool IsConfigured() { return !ServiceAddress(QStringLiteral("settings")).isEmpty(); }

    // A failure of the HTTP stack itself (name, connection, TLS): the
    // server's features record it without a failure report.
    static bool IsHttpStackFailure(std::exception_ptr failure);

    // The time-out of a request: the given one unless a test override sets its own.
    static std::chrono::milliseconds Timeout(std::chrono::milliseconds standard);

    // How one request of a feature is reported: the answer's status, or why
    // there is none, goes out as the "Status" of the event.
    struct Exchange {
        QString Event;
        QString UnableStatus;   // followed by " (timeout)" or " (error)"
        QString NotJsonMessage; // the failure when a 200 answer is no JSON object
        Enums::ExceptionCode RefusedCode;
        Enums::ExceptionCode FailureCode;
        bool AcceptNotModified = false; // a 304 answer is no refusal
        // What the network statistics record for an accepted answer; its own status when empty.
        QString AcceptedStatus = {};
    };
    struct ExchangeResult {
        bool Answered = false;                      // an answer came and was read without failure
        std::optional<nlohmann::ordered_json> Body; // the JSON object of a 200 answer
    };
    // Builds the request and sends it once, reporting as above; a failure to
    // build it is reported like one of sending. Never fails.
    static QCoro::Task<ExchangeResult> ExchangeAsync(std::function<Platform::Http::HttpRequestMessage()> request,
                                                     Exchange how);

    // Tests point the features at a host of their own (mapped to a loopback
    // server through BRIGHTMERE_HOST_MAP) and may shorten the time-outs.
    struct TestOverride {
        QString Host;
        std::optional<std::chrono::milliseconds> Timeout;
    };
    static void SetTestOverride(std::optional<TestOverride> value);
};

} // namespace Quorvel::BrightmereApp::Core::Updates
