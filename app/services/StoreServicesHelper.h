#pragma once
#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/Store/StoreRequestHelper.h"

namespace Quorvel::BrightmereApp::Services {

// The Store's remote variables: the audience the publisher set for this
// user, kept in the general settings. Asked once per process, until one
// answer has been taken.
class StoreServicesHelper {
public:
    // Never fails its caller.
    static QCoro::Task<> InitializeRemoteVariablesAsync();

    // The request sent for the remote variables.
    static QString RemoteVariablesRequestBody();
    static constexpr std::uint32_t RemoteVariablesRequestKind = 8;

    // What reaches the Store; tests put their own.
    struct Seam {
        std::function<bool(const QString& typeName)> IsTypePresent;
        std::function<QCoro::Task<Platform::Store::StoreSendRequestResult>(std::uint32_t kind, QString body)>
            SendRequestAsync;
    };
    static Seam& Store();
    static bool IsLoaded();
    // Forgets an answer taken (tests).
    static void ResetLoaded();
};

} // namespace Quorvel::BrightmereApp::Services
