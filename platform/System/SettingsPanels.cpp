/*
 * Maps a settings page name to a program and arguments for the running desktop, then starts it.
 * Find looks the page up in a fixed table, picks the desktop's branch from XDG_CURRENT_DESKTOP and
 * answers only when both the settings program and a matching launcher file are found. Launch
 * relies on Find for all of that and adds just the child's environment and the start.
 */
#include "platform/System/SettingsPanels.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <array>

#include "platform/System/ImagingEnvironment.h"

namespace Quorvel::BrightmereApp::Platform::System {

namespace {
// One row per page; unused GNOME slots are nullptr and are skipped in the search, while the KDE
// name must be set because it is used without a check.
struct PageEntry {
    const char* page;
    // Panel names in the order tried: GNOME's panel ids, KDE's modules.
    std::array<const char*, 3> gnome;
    const char* kde;
};

// GNOME's accent colours live on its appearance panel ("background").
constexpr std::array kPages{
    PageEntry{"ms-settings:lockscreen", {"lock", "screen-lock", "privacy"}, "kcm_screenlocker"},
    PageEntry{"ms-settings:personalization-background", {"background", nullptr, nullptr}, "kcm_wallpaper"},
    PageEntry{"ms-settings:personalization-colors", {"background", nullptr, nullptr}, "kcm_colors"},
    PageEntry{"ms-settings:network", {"network", "wifi", nullptr}, "kcm_networkmanagement"},
};

// Compares whole names without regard to case, so "gnome" matches but "GNOME-Classic" does not.
bool DesktopIs(const QStringList& desktops, std::initializer_list<const char*> names) {
    for (const QString& d : desktops)
        for (const char* n : names)
            if (d.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A panel is installed when its launcher is among the session's applications.
bool HasApplication(const QString& desktopFile) {
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile).isEmpty();
}
} // namespace

std::optional<SettingsPanel> SettingsPanels::Find(const QString& settingsPage) {
    const PageEntry* entry = nullptr;
    for (const auto& e : kPages)
        if (settingsPage == QLatin1String(e.page)) entry = &e;
    // An unknown page ends here; page names, unlike desktop names, must match in case too.
    if (!entry) return std::nullopt;
    // The variable is a colon-separated list: "ubuntu:GNOME" gives two names, and the second
    // selects the GNOME branch.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (DesktopIs(desktops, {"GNOME", "Unity", "Budgie", "Pantheon"})) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
        if (program.isEmpty()) return std::nullopt;
        // The first installed panel wins. For the lock screen page this looks for
        // gnome-lock-panel.desktop, then gnome-screen-lock-panel.desktop, then
        // gnome-privacy-panel.desktop, and passes the bare id, such as "lock", as the argument.
        for (const char* panel : entry->gnome)
            if (panel && HasApplication(QStringLiteral("gnome-%1-panel.desktop").arg(QLatin1String(panel))))
                return SettingsPanel{program, {QLatin1String(panel)}};
        // A desktop that was recognised but lacks the panel gets no answer; the KDE branch is not
        // tried in its place.
        return std::nullopt;
    }
    if (DesktopIs(desktops, {"KDE"})) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("systemsettings"));
        if (program.isEmpty()) return std::nullopt;
        const QString module = QLatin1String(entry->kde);
        if (HasApplication(module + QStringLiteral(".desktop"))) return SettingsPanel{program, {module}};
        return std::nullopt;
    }
    return std::nullopt;
}

bool SettingsPanels::Launch(const QString& settingsPage) {
    const auto panel = Find(settingsPage);
    if (!panel) return false;
    QProcess settings;
    settings.setProgram(panel->Program);
    settings.setArguments(panel->Arguments);
    // This process may run with VIPSHOME changed, and the settings program would otherwise inherit
    // that.
    settings.setProcessEnvironment(ChildProcessEnvironment());
    // Detached, the program outlives the local QProcess. True means that it started, not that it
    // showed the panel.
    return settings.startDetached();
}

} // namespace Quorvel::BrightmereApp::Platform::System
