/*
 * Answers each Store request in place with one fixed error, without contacting any service.
 */
#include "platform/Store/StoreRequestHelper.h"

namespace Quorvel::BrightmereApp::Platform::Store {

std::shared_ptr<StoreContext> StoreContext::GetDefault() { return std::make_shared<StoreContext>(); }

QCoro::Task<StoreSendRequestResult> StoreRequestHelper::SendRequestAsync(std::shared_ptr<StoreContext>, std::uint32_t,
                                                                         QString) {
    // No argument is read, so even a null context gets this same answer.
    co_return StoreSendRequestResult{QString(), NoStoreAccount};
}

// Always null, so callers must test the pointer before logging.
std::shared_ptr<StoreServicesCustomEventLogger> StoreServicesCustomEventLogger::GetDefault() { return nullptr; }

void StoreServicesCustomEventLogger::Log(const QString&) {}

} // namespace Quorvel::BrightmereApp::Platform::Store
