#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

#include <QDBusMessage>

namespace Quorvel::BrightmereApp::Themes {

// What the desktop says about its look, through the desktop portal's
// settings (org.freedesktop.portal.Settings), read once and then followed
// through SettingChanged: the colour scheme of "org.freedesktop.appearance"
// and high contrast, from GNOME's "org.gnome.desktop.a11y.interface"
// "high-contrast" where present, or the portal's own "contrast". Without a
// portal the desktop counts as light, without high contrast.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    // The one watcher of the process (made on the GUI thread at first use).
    static SystemAppearance* Instance();

    bool PrefersDark() const { return prefersDark_; }
    bool IsHighContrast() const { return highContrast_; }
    // "High Contrast White" on a light desktop, "High Contrast Black" on a
    // dark one, empty without high contrast.
    QString HighContrastScheme() const;
    // True once the first answers came (or the portal is known to be absent).
    bool IsRead() const { return pending_ == 0; }

Q_SIGNALS:
    void colorSchemeChanged();
    void highContrastChanged();
    void read();

private Q_SLOTS:
    void OnSettingChanged(const QDBusMessage& message);

private:
    SystemAppearance();
    void ReadSetting(const QString& nameSpace, const QString& key);
    void Apply(const QString& nameSpace, const QString& key, const QVariant& value);
    void SetPrefersDark(bool dark);
    void SetHighContrast(bool on);

    bool prefersDark_ = false;
    bool highContrast_ = false;
    bool portalContrast_ = false;    // the portal's "contrast" is 1 (higher)
    bool gnomeHighContrast_ = false; // GNOME's own switch
    int pending_ = 0;
};

} // namespace Quorvel::BrightmereApp::Themes
