#pragma once
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <optional>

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

    // Tests point the features at a host of their own (mapped to a loopback
    // server through BRIGHTMERE_HOST_MAP) and may shorten the time-outs.
    struct TestOverride {
        QString Host;
        std::optional<std::chrono::milliseconds> Timeout;
    };
    static void SetTestOverride(std::optional<TestOverride> value);
};

} // namespace Quorvel::BrightmereApp::Core::Updates
