#pragma once
#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::Store {

// The Store's answer to a request: its text, or the error it ended with.
struct StoreSendRequestResult {
    QString Response;
    std::optional<std::uint32_t> ExtendedError; // an HRESULT
};

// The Store of the current user. There is no Store here: the context exists
// so that callers read as they would with one, and every request through it
// is answered as on a device without the Store (no account).
class StoreContext {
public:
    static std::shared_ptr<StoreContext> GetDefault();
};

class StoreRequestHelper {
public:
    // The error the answer carries when the device has no Store account.
    static constexpr std::uint32_t NoStoreAccount = 0x80070525u;
    static QCoro::Task<StoreSendRequestResult> SendRequestAsync(std::shared_ptr<StoreContext> context,
                                                                std::uint32_t requestKind, QString parametersAsJson);
};

// The engagement library's logger of custom events; none on this device.
class StoreServicesCustomEventLogger {
public:
    static std::shared_ptr<StoreServicesCustomEventLogger> GetDefault();
    void Log(const QString& eventName);
};

} // namespace Quorvel::BrightmereApp::Platform::Store
