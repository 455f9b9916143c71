#pragma once
#include <QString>
#include <QtGlobal>

namespace Quorvel::BrightmereApp::Platform::System {

// What the machine says about itself: the system name and version, the
// device family, the maker and model.
class DeviceInformation {
public:
    // The device family the program runs in: "Linux.Desktop".
    static QString DeviceFamily();
    // The running kernel's version (uname) as a decimal 64-bit number whose
    // four 16-bit fields, from the highest, are major, minor, patch and the
    // distribution's build number ("6.1.0-18-amd64": 6, 1, 0, 18).
    static QString DeviceFamilyVersion();
    // The packing of a kernel release text; missing or non-numeric fields
    // are 0, fields above 65535 are cut to 65535.
    static quint64 PackKernelRelease(const QString& release);
    // The distribution's name from os-release ("Debian GNU/Linux 12 (bookworm)"),
    // else the kernel's name.
    static QString OperatingSystem();
    // The firmware's maker and product name; empty where the machine has none.
    static QString SystemManufacturer();
    static QString SystemProductName();
};

} // namespace Quorvel::BrightmereApp::Platform::System
