#include "TestDesktop.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "app/dialogs/UIHelper.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"

namespace {
constexpr const char* kVars[] = {"PATH", "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS"};
}

TestDesktop::TestDesktop(QObject* parent) : QObject(parent) {
    for (const char* v : kVars) {
        const char* old = std::getenv(v);
        saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Quorvel::BrightmereApp::Helpers::UIHelper::InstallCoreMessageAction();
}

TestDesktop::~TestDesktop() {
    if (wallpaper_) Quorvel::BrightmereApp::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
    restore();
}

void TestDesktop::restore() {
    for (const auto& [name, value] : saved_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

void TestDesktop::use(const QString& desktop) {
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    const QString apps = dir_.filePath(QStringLiteral("share/applications"));
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(bin);
    QDir().mkpath(apps);
    setenv("XDG_CURRENT_DESKTOP", desktop.toLocal8Bit().constData(), 1);
    setenv("PATH", bin.toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_DIRS", dir_.filePath(QStringLiteral("share")).toLocal8Bit().constData(), 1);
    if (desktop != QLatin1String("GNOME")) return;
    QFile script(bin + QStringLiteral("/gnome-control-center"));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/started.tmp' && /bin/mv '%1/started.tmp' '%1/started'\n")
                     .arg(dir_.path())
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* panel : {"background", "lock", "network"}) {
        QFile file(apps + QStringLiteral("/gnome-%1-panel.desktop").arg(QLatin1String(panel)));
        file.open(QIODevice::WriteOnly);
        file.write("[Desktop Entry]\nType=Application\nName=Panel\n");
    }
}

void TestDesktop::clear() { QFile::remove(dir_.filePath(QStringLiteral("started"))); }

QString TestDesktop::startedPanel() {
    QFile started(dir_.filePath(QStringLiteral("started")));
    if (!started.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(started.readAll()).trimmed();
}

void TestDesktop::showLockscreenPicture(bool shown) {
    if (!wallpaper_) wallpaper_ = std::make_shared<Brightmere::Test::RecordingWallpaperBackend>();
    wallpaper_->lockscreenShown = shown;
    wallpaper_->lockscreenSupported = shown;
    Quorvel::BrightmereApp::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(wallpaper_);
}

int TestDesktop::picturesHanded() const { return wallpaper_ ? int(wallpaper_->calls.size()) : 0; }
