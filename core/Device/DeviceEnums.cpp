#include "core/Device/DeviceEnums.h"

namespace Quorvel::BrightmereApp::Core::Enums {

QString ToString(DeviceFormFactorType value) {
    switch (value) {
    case DeviceFormFactorType::Desktop: return QStringLiteral("Desktop");
    case DeviceFormFactorType::Tablet: return QStringLiteral("Tablet");
    case DeviceFormFactorType::IoT: return QStringLiteral("IoT");
    case DeviceFormFactorType::SurfaceHub: return QStringLiteral("SurfaceHub");
    case DeviceFormFactorType::Other: return QStringLiteral("Other");
    }
    return QString::number(static_cast<int>(value));
}

} // namespace Quorvel::BrightmereApp::Core::Enums
