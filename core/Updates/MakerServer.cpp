#include "core/Updates/MakerServer.h"

#include <mutex>

#include "BuildConfig.h"
#include "platform/Http/HttpClient.h"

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
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::Http::HttpTransportException&) {
        return true;
    } catch (...) {
        return false;
    }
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
