#pragma once
#include <cstdint>

namespace Quorvel::BrightmereApp::Settings_HandlerNt {

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    // Time since the system started, suspended time included, in milliseconds.
    virtual std::uint64_t GetSystemUptimeTickCount64() = 0;
};

class SystemInfo : public ISystemInfo {
public:
    std::uint64_t GetSystemUptimeTickCount64() override;
};

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
