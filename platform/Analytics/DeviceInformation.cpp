#include "platform/Analytics/DeviceInformation.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <sys/utsname.h>

#include "BuildConfig.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
constexpr auto kSdkName = "brightmere.analytics";
constexpr auto kAppNamespace = "com.quorvel.Brightmere";

QString FirstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

// One value of os-release, unquoted.
QString OsRelease(const QString& key) {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly)) continue;
        while (!f.atEnd()) {
            QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (!line.startsWith(key + QLatin1Char('='))) continue;
            QString value = line.mid(key.size() + 1);
            if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            return value;
        }
        return {};
    }
    return {};
}

struct Fixed {
    QString osName, osVersion, osBuild, model, oem;
};

const Fixed& FixedParts() {
    static const Fixed fixed = [] {
        Fixed f;
        utsname u{};
        QString kernel;
        if (uname(&u) == 0) kernel = QString::fromUtf8(u.release);
        f.osName = QStringLiteral("Linux");
        f.osVersion = OsRelease(QStringLiteral("VERSION_ID"));
        if (f.osVersion.isEmpty()) f.osVersion = kernel.isEmpty() ? QStringLiteral("unknown") : kernel;
        f.osBuild = kernel;
        f.model = FirstLine(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
        f.oem = FirstLine(QStringLiteral("/sys/devices/virtual/dmi/id/sys_vendor"));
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
    d.TimeZoneOffset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    d.AppVersion = QString::fromLatin1(BuildConfig::AppVersion);
    d.AppBuild = QString::fromLatin1(BuildConfig::AppVersion);
    d.AppNamespace = QString::fromLatin1(kAppNamespace);
    d.CarrierCountry = countryCode;
    return d;
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
