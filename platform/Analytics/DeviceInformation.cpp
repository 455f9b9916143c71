/*
 * Assembles the device record from two kinds of facts. Those that hold for the life of the process
 * are gathered once, on the first call, and reused. Locale and time offset are read anew in each
 * call, since the offset can change while the program runs. The country code is passed through
 * from the caller.
 */
#include "platform/Analytics/DeviceInformation.h"

#include <QDateTime>
#include <QLocale>
#include <sys/utsname.h>

#include "BuildConfig.h"
#include "platform/System/DeviceInformation.h"
#include "platform/System/OsRelease.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
constexpr auto kSdkName = "brightmere.analytics";
constexpr auto kAppNamespace = "com.quorvel.Brightmere";

struct Fixed {
    QString osName, osVersion, osBuild, model, oem;
};

const Fixed& FixedParts() {
    static const Fixed fixed = [] {
        Fixed f;
        utsname u{};
        QString kernel;
        // On failure kernel stays empty, which leaves osBuild empty and so out of the JSON.
        if (uname(&u) == 0) kernel = QString::fromUtf8(u.release);
        f.osName = QStringLiteral("Linux");
        f.osVersion = System::OsRelease::Read().value(QStringLiteral("VERSION_ID"));
        // Device::Validate refuses an empty osVersion, so there is a value in every case: without
        // VERSION_ID a kernel release of "6.1.0" is used, and without that "unknown".
        if (f.osVersion.isEmpty()) f.osVersion = kernel.isEmpty() ? QStringLiteral("unknown") : kernel;
        f.osBuild = kernel;
        f.model = System::DeviceInformation::SystemProductName();
        f.oem = System::DeviceInformation::SystemManufacturer();
        return f;
    }();
    return fixed;
}
} // namespace

Device DeviceInformation::Read(const QString& countryCode) {
    const Fixed& f = FixedParts();
    Device d;
    d.SdkName = QString::fromLatin1(kSdkName);
    d.SdkVersion = QString::fromLatin1(BuildConfig::AppVersion);
    d.Model = f.model;
    d.OemName = f.oem;
    d.OsName = f.osName;
    d.OsVersion = f.osVersion;
    d.OsBuild = f.osBuild;
    d.Locale = QLocale::system().name();
    // Seconds to minutes: five and a half hours east is 19800 / 60 = 330, and places west of UTC
    // give negative values.
    d.TimeZoneOffset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    d.AppVersion = QString::fromLatin1(BuildConfig::AppVersion);
    d.AppBuild = QString::fromLatin1(BuildConfig::AppVersion);
    d.AppNamespace = QString::fromLatin1(kAppNamespace);
    d.CarrierCountry = countryCode;
    return d;
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
