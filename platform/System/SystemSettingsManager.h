#pragma once
#include <QSizeF>
#include <optional>

namespace Quorvel::BrightmereApp::Settings_HandlerNt {

struct DisplayInfo {
    QSizeF Size; // pixels
};

class ISystemSettingsManager {
public:
    virtual ~ISystemSettingsManager() = default;
    virtual std::optional<DisplayInfo> GetMainDisplayInfo() = 0;
};

// The main display's resolution as the display server gives it to this
// process: only a process with a QGuiApplication and a screen has one (a
// background run makes one when the session has a display); without it the
// answer is none and callers keep the stored size.
class SystemSettingsManager : public ISystemSettingsManager {
public:
    std::optional<DisplayInfo> GetMainDisplayInfo() override;
    // Whether the desktop draws its panels translucent, and in the accent
    // colour. No Linux desktop has a switch for either: its panels are
    // translucent, never painted in the accent colour.
    static bool IsTransparencyEnabled() { return true; }
    static bool IsAccentColorOnSurfacesEnabled() { return false; }
};

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
