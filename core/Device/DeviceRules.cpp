#include "core/Device/DeviceRules.h"

#include <cmath>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::DeviceRules {

QString OsVersion::Text() const { return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Build).arg(Revision); }

OsVersion ParseDeviceFamilyVersion(const QString& text) {
    bool ok = false;
    const std::uint64_t packed = text.trimmed().toULongLong(&ok);
    if (!ok) throw Platform::FormatException(QStringLiteral("The system version '%1' is not a number.").arg(text));
    return {(packed >> 48) & 0xFFFF, (packed >> 32) & 0xFFFF, (packed >> 16) & 0xFFFF, packed & 0xFFFF};
}

Enums::DeviceFormFactorType FormFactorFromFamily(const QString& family) {
    using Enums::DeviceFormFactorType;
    const QString f = family.toLower();
    // Our own platform reports Linux.Desktop; the others are the families the
    // program knew before it came here.
    if (f == QLatin1String("linux.desktop") || f == QLatin1String("windows.desktop"))
        return DeviceFormFactorType::Desktop;
    if (f == QLatin1String("windows.universal")) return DeviceFormFactorType::IoT;
    if (f == QLatin1String("windows.team")) return DeviceFormFactorType::SurfaceHub;
    return DeviceFormFactorType::Other;
}

QString ContentCulture(const QString& region, const QStringList& preferredLanguages) {
    const QString upper = region.toUpper();
    for (const QString& language : preferredLanguages) {
        const QString tag = language.toUpper();
        if (tag == upper || tag.endsWith(QLatin1Char('-') + upper, Qt::CaseInsensitive)) return language;
    }
    return upper;
}

bool IsInChina(const QString& countryCode, const QString& contentCulture, const QString& cultureName) {
    return countryCode.compare(QLatin1String("CN"), Qt::CaseInsensitive) == 0 ||
           contentCulture.contains(QLatin1String("-cn"), Qt::CaseInsensitive) ||
           cultureName.contains(QLatin1String("-cn"), Qt::CaseInsensitive);
}

bool HasSoftwareNavigationBar(double visibleHeight, double rawPixelsPerViewPixel, double displayHeight) {
    return std::trunc(visibleHeight * rawPixelsPerViewPixel) != displayHeight;
}

} // namespace Quorvel::BrightmereApp::Core::DeviceRules
