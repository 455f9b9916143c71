#include "core/Updates/UpdatesContext.h"

#include <algorithm>
#include <array>

namespace Quorvel::BrightmereApp::Core::Updates {

QCoro::Task<std::optional<QList<StorePackageUpdate>>> UpdatesContext::GetAppUpdatesAsync() { co_return std::nullopt; }

StorePackageUpdateOperation UpdatesContext::DownloadAppUpdatesAsync(const QList<StorePackageUpdate>&) {
    return nullptr;
}

StorePackageUpdateOperation UpdatesContext::DownloadAndInstallAppUpdatesAsync(const QList<StorePackageUpdate>&) {
    return nullptr;
}

bool UpdatesContext::IsNeedToTrackException(const Platform::Exception* failure) {
    if (!failure) return false;
    static constexpr std::array<quint32, 11> ignored = {
        0x8024402C, // update service: server name not resolved
        0x80070422, // the service is disabled
        0x80240438, // update service: endpoint unreachable
        0x800706BE, // the remote procedure call failed
        0x800B0109, // certificate chain ends in an untrusted root
        0x8024500C, // update service: connection blocked by policy
        0x8024401C, // update service: request timed out
        0x80244022, // update service: service unavailable
        0x80070005, // access denied
        0x8000FFFF, // unexpected failure
        0x80070424, // the service does not exist
    };
    const quint32 code = static_cast<quint32>(failure->HResult());
    return std::find(ignored.begin(), ignored.end(), code) == ignored.end();
}

} // namespace Quorvel::BrightmereApp::Core::Updates
