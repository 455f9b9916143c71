#include "core/Updates/MakerServer.h"

#include <mutex>

#include "BuildConfig.h"
#include "core/Extensions.h"
#include "core/Helpers/JsonHelper.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Core::Updates {

namespace {
std::mutex g_mutex;
std::optional<MakerServer::TestOverride> g_override;
} // namespace

QString MakerServer::Host() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override) return g_override->Host.trimmed();
    }
    return QString::fromUtf8(BuildConfig::MakerServerHost).trimmed();
}

QUrl MakerServer::ServiceAddress(const QString& servicePath) {
    const QString host = Host();
    if (host.isEmpty()) return {};
    QUrl url(QStringLiteral("https://%1%2%3/%4").arg(host, VersionPrefix, servicePath, ProductId), QUrl::StrictMode);
    // A host with a path, a user or a port of its own would change where requests go: refused.
    if (!url.isValid() || url.host().compare(host, Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty()) return {};
    return url;
}

bool MakerServer::IsHttpStackFailure(std::exception_ptr failure) {
    return Extensions::IsFailureOf<Platform::Http::HttpTransportException>(failure);
}

QCoro::Task<MakerServer::ExchangeResult>
MakerServer::ExchangeAsync(std::function<Platform::Http::HttpRequestMessage()> request, Exchange how) {
    using namespace Platform::Http;
    using Exceptions::HttpDownloadException;
    using Exceptions::HttpRequestException;
    auto sendStatus = [&how](const QString& status) {
        StringProperties properties{{QStringLiteral("Status"), status}};
        Telemetry::TrackEvent(how.Event, &properties);
    };

    ExchangeResult result;
    std::exception_ptr failure;
    bool timedOut = false;
    try {
        HttpRequestMessage built = request();
        HttpResponse response = co_await HttpClient::SendAsync(std::move(built));
        const HttpResponseMessage message = response.Message();
        sendStatus(ToString(message.StatusCode));

        const bool notModified = how.AcceptNotModified && message.StatusCode == HttpStatusCode::NotModified;
        if (!message.IsSuccessStatusCode() && !notModified) {
            HttpRequestException refused(HttpRequestException::DefaultMessage, message, 1);
            Telemetry::TrackException(HttpDownloadException(refused, message, 1), how.RefusedCode);
        } else {
            const QString accepted = how.AcceptedStatus.isEmpty() ? ToString(message.StatusCode) : how.AcceptedStatus;
            Telemetry::TrackNetworkStatistics(true, accepted, QString());
            if (message.StatusCode == HttpStatusCode::Ok) {
                const QByteArray body = co_await response.ReadContentAsync();
                auto json = Helpers::JsonHelper::Parse(body);
                if (!json || !json->is_object()) throw Platform::FormatException(how.NotJsonMessage);
                result.Body = std::move(*json);
            }
        }
        result.Answered = true;
    } catch (const HttpTimeoutException&) {
        timedOut = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (timedOut) {
        sendStatus(how.UnableStatus + QStringLiteral(" (timeout)"));
    } else if (failure) {
        if (!IsHttpStackFailure(failure)) Telemetry::TrackException(failure, how.FailureCode);
        sendStatus(how.UnableStatus + QStringLiteral(" (error)"));
    }
    co_return result;
}

std::chrono::milliseconds MakerServer::Timeout(std::chrono::milliseconds standard) {
    std::lock_guard lock(g_mutex);
    if (g_override && g_override->Timeout) return *g_override->Timeout;
    return standard;
}

void MakerServer::SetTestOverride(std::optional<TestOverride> value) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(value);
}

} // namespace Quorvel::BrightmereApp::Core::Updates
