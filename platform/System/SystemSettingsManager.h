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
// process: only a process with a QGuiApplication and a screen has one, so a
// background process gets none and falls back to the stored size.
class SystemSettingsManager : public ISystemSettingsManager {
public:
    std::optional<DisplayInfo> GetMainDisplayInfo() override;
};

} // namespace Quorvel::BrightmereApp::Settings_HandlerNt
