/*
 * Passes the settings-panel calls on to panels_, and swaps the static wallpaper backend for a
 * recording one only once a case calls showLockscreenPicture.
 */
#include "TestDesktop.h"

#include "app/dialogs/UIHelper.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"

TestDesktop::TestDesktop(QObject* parent) : QObject(parent) {
    Quorvel::BrightmereApp::Helpers::UIHelper::InstallCoreMessageAction();
}

TestDesktop::~TestDesktop() {
    // Without a showLockscreenPicture call no backend was set here, so there is none to take out.
    if (wallpaper_) Quorvel::BrightmereApp::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
}

void TestDesktop::restore() { panels_.Restore(); }

void TestDesktop::use(const QString& desktop) { panels_.Use(desktop); }

QString TestDesktop::startedPanel() { return panels_.StartedPanel(); }

bool TestDesktop::settingsProgramEnded() const { return panels_.StartedAndEnded(); }

void TestDesktop::showLockscreenPicture(bool shown) {
    // One recorder serves repeated calls, so changing the flags does not reset the count that
    // picturesHanded gives.
    if (!wallpaper_) wallpaper_ = std::make_shared<Brightmere::Test::RecordingWallpaperBackend>();
    wallpaper_->lockscreenShown = shown;
    wallpaper_->lockscreenSupported = shown;
    Quorvel::BrightmereApp::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(wallpaper_);
}

int TestDesktop::picturesHanded() const { return wallpaper_ ? int(wallpaper_->calls.size()) : 0; }
