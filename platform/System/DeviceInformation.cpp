/*
 * Gathers facts about the machine from uname, os-release and the firmware files under /sys,
 * reading them afresh on each call. A source that cannot be read gives empty text instead of an
 * error, and the callers build their fallbacks on that: an empty kernel release packs to 0, and an
 * empty distribution name leads on to the kernel's name.
 */
#include "platform/System/DeviceInformation.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/utsname.h>

#include "platform/System/OsRelease.h"

namespace Quorvel::BrightmereApp::Platform::System {

namespace {
struct Uname {
    QString sysname;
    QString release;
};

Uname ReadUname() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return {QString::fromUtf8(u.sysname), QString::fromUtf8(u.release)};
}

// The kernel ends these one-line files with a newline, which the trimming takes off.
QString ReadFirmwareText(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}
} // namespace

QString DeviceInformation::DeviceFamily() { return QStringLiteral("Linux.Desktop"); }

QString DeviceInformation::DeviceFamilyVersion() { return QString::number(PackKernelRelease(ReadUname().release)); }

// The first field lands in bits 48 to 63 and each later one 16 bits lower. "6.1.0-18-amd64" gives
// 6<<48 | 1<<32 | 0<<16 | 18 = 1688854155231250.
quint64 DeviceInformation::PackKernelRelease(const QString& release) {
    // Leading numeric fields, split at the separators kernels use: "6.1.0-18-amd64".
    static const QRegularExpression separators(QStringLiteral("[.\\-+_~]"));
    quint64 packed = 0;
    int taken = 0;
    for (const QString& part : release.split(separators)) {
        if (taken == 4) break;
        bool ok = false;
        const quint64 number = part.toULongLong(&ok);
        // The first field that is not a number ends the reading, so "6.8-rc1" keeps 6 and 8 and
        // leaves the two low fields 0.
        if (!ok) break;
        // Without the cut, a field above 65535 would spill into the bits of the field before it.
        packed |= std::min<quint64>(number, 0xFFFF) << (16 * (3 - taken));
        ++taken;
    }
    return packed;
}

QString DeviceInformation::OperatingSystem() {
    const auto release = OsRelease::Read();
    for (const char* key : {"PRETTY_NAME", "NAME"}) {
        const QString value = release.value(QString::fromLatin1(key)).trimmed();
        if (!value.isEmpty()) return value;
    }
    const QString sysname = ReadUname().sysname;
    return sysname.isEmpty() ? QStringLiteral("Linux") : sysname;
}

QString DeviceInformation::SystemManufacturer() { return ReadFirmwareText("/sys/class/dmi/id/sys_vendor"); }

QString DeviceInformation::SystemProductName() { return ReadFirmwareText("/sys/class/dmi/id/product_name"); }

} // namespace Quorvel::BrightmereApp::Platform::System
