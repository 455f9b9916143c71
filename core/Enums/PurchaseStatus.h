#pragma once
#include <QString>
#include <cstdint>

namespace Quorvel::BrightmereApp::Core::Enums {

// The outcome of a donation purchase.
enum class PurchaseStatus : std::int32_t {
    Succeeded = 0,
    AlreadyPurchased = 1,
    NotFulfilled = 2,
    NotPurchased = 3,
    NetworkUnavailable = 500,
    ProductNotFound = 600,
    UnsupportedProductType = 601,
};

QString ToString(PurchaseStatus value);

} // namespace Quorvel::BrightmereApp::Core::Enums
