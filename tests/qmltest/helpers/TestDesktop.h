#pragma once
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <optional>
#include <string>

// A desktop for the system settings rows: GNOME with its settings program and
// its panels installed (a script that writes the panel it was asked for), or
// a desktop without panels of its own. The window's messages show in its
// dialogs, as the program has them. Everything comes back when it goes.
class SettingsPanelDesktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString startedPanel READ startedPanel NOTIFY startedPanelChanged)
public:
    explicit SettingsPanelDesktop(QObject* parent = nullptr);
    ~SettingsPanelDesktop() override;

    // "GNOME": gnome-control-center with every panel the rows open; any other: none.
    Q_INVOKABLE void use(const QString& desktop);
    // Forgets the panel started last.
    Q_INVOKABLE void clear();
    // The panel the settings program was started for; empty until it was.
    QString startedPanel();

Q_SIGNALS:
    void startedPanelChanged();

private:
    QTemporaryDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};
