#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::System {

// The desktop's own settings panel standing for a system settings page
// ("ms-settings:lockscreen" and the like): GNOME's gnome-control-center
// panels, KDE's systemsettings modules. Other desktops have none.
struct SettingsPanel {
    QString Program;
    QStringList Arguments;
};

class SettingsPanels {
public:
    // The panel this session's desktop offers for the page, when its
    // settings program and that panel are installed.
    static std::optional<SettingsPanel> Find(const QString& settingsPage);
    // Starts the panel for the page; false when the desktop has none or it
    // cannot be started.
    static bool Launch(const QString& settingsPage);
};

} // namespace Quorvel::BrightmereApp::Platform::System
