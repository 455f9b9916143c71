#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/SettingsPanelsDesktop.h"

// The desktop the pages meet: for the system settings rows GNOME with its
// settings program and its panels installed (the test's own program, which
// writes the panel it was asked for), or a desktop without panels of its own; for the targets a
// desktop that records what it is handed, with or without a lock-screen
// picture of its own. The window's messages show in its dialogs, as the
// program has them. Everything comes back when it goes.
class TestDesktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString startedPanel READ startedPanel NOTIFY startedPanelChanged)
public:
    explicit TestDesktop(QObject* parent = nullptr);
    ~TestDesktop() override;

    // "GNOME": gnome-control-center with every panel the rows open; any other: none.
    Q_INVOKABLE void use(const QString& desktop);
    // A desktop that shows no lock-screen picture of its own (or one that does).
    Q_INVOKABLE void showLockscreenPicture(bool shown);
    // How many pictures the desktop was handed.
    Q_INVOKABLE int picturesHanded() const;
    // The session's own desktop, programs and panels again.
    Q_INVOKABLE void restore();
    // The panel the settings program was started for; empty until it was.
    QString startedPanel();
    // The settings program was started and has ended: nothing of it outlives the case.
    Q_INVOKABLE bool settingsProgramEnded() const;

Q_SIGNALS:
    void startedPanelChanged();

private:
    Brightmere::Test::SettingsPanelsDesktop panels_;
    std::shared_ptr<Brightmere::Test::RecordingWallpaperBackend> wallpaper_;
};
