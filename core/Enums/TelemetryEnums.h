#pragma once
#include <QObject>
#include <cstdint>

// Core's enumerations whose member names the reports carry. A namespace has
// one meta-object, so they are declared together here.
namespace Quorvel::BrightmereApp::Core::Enums {
Q_NAMESPACE

enum class TelemetrySource : std::int32_t { Unknown = 0, Application = 1, BackgroundTask = 2 };
Q_ENUM_NS(TelemetrySource)
enum class PrivacyMode : std::int32_t { Disabled = 0, Basic = 1, Full = 2 };
Q_ENUM_NS(PrivacyMode)

enum class DeviceFormFactorType : std::int32_t {
    Desktop = 0,
    Tablet = 2,
    IoT = 3,
    SurfaceHub = 4,
    Other = 99,
};
Q_ENUM_NS(DeviceFormFactorType)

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
Q_ENUM_NS(PurchaseStatus)

} // namespace Quorvel::BrightmereApp::Core::Enums
