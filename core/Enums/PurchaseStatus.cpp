#include "core/Enums/PurchaseStatus.h"

namespace Quorvel::BrightmereApp::Core::Enums {

QString ToString(PurchaseStatus value) {
    switch (value) {
    case PurchaseStatus::Succeeded: return QStringLiteral("Succeeded");
    case PurchaseStatus::AlreadyPurchased: return QStringLiteral("AlreadyPurchased");
    case PurchaseStatus::NotFulfilled: return QStringLiteral("NotFulfilled");
    case PurchaseStatus::NotPurchased: return QStringLiteral("NotPurchased");
    case PurchaseStatus::NetworkUnavailable: return QStringLiteral("NetworkUnavailable");
    case PurchaseStatus::ProductNotFound: return QStringLiteral("ProductNotFound");
    case PurchaseStatus::UnsupportedProductType: return QStringLiteral("UnsupportedProductType");
    }
    return QString::number(static_cast<int>(value));
}

} // namespace Quorvel::BrightmereApp::Core::Enums
