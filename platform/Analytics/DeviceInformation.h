#pragma once
#include <QString>

#include "platform/Analytics/AnalyticsLogs.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

// Reads the device record the client puts into its logs: the system from
// /etc/os-release and uname, the machine from the firmware tables when they can
// be read, the locale and time zone of the process, and the program's version.
class DeviceInformation {
public:
    static Device Read(const QString& countryCode);
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
