#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>

namespace Brightmere::Test {

// The desktop the window's system settings rows meet: GNOME with its
// settings program and the panels those rows open installed, or a desktop
// without panels of its own. The settings program is the test's own, first
// on PATH: it writes the panel it was asked for and its process id, and
// ends. The real one is never reached. The session's variables come back
// when this goes.
class SettingsPanelsDesktop {
public:
    SettingsPanelsDesktop();
    ~SettingsPanelsDesktop();
    SettingsPanelsDesktop(const SettingsPanelsDesktop&) = delete;
    SettingsPanelsDesktop& operator=(const SettingsPanelsDesktop&) = delete;

    // "GNOME": gnome-control-center with the background, lock and network
    // panels; any other name: that desktop, with no panel. Forgets what was
    // started before.
    void Use(const QString& desktop);
    // The panel the settings program was started for; empty until it was.
    QString StartedPanel() const;
    // The settings program started and has ended again (nothing of it is left).
    bool StartedAndEnded() const;
    // The session's own desktop, programs and panels again.
    void Restore();

private:
    QTemporaryDir dir_;
    std::map<std::string, std::optional<QByteArray>> saved_;
};

} // namespace Brightmere::Test
