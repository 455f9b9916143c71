/*
 * Holds a page's question to the desktop open while everything around the page is torn down, then
 * lets it finish and checks what it touched. A fake backend blocks inside ShowsTarget until the
 * test releases it. In between, the test disposes of the model, unsets the backend, closes the
 * settings and deletes their directory. Draining the global thread pool then marks the end of the
 * probe, after which the fake must have been asked for its reason and the directory must still be
 * gone.
 */
#include <QDir>
#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "app/pages/target/TargetViewModel.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Platform::Wallpaper::UserProfilePersonalizationSettings;
using Platform::Wallpaper::WallpaperTarget;

namespace {

// A desktop that keeps a page's question about its target unanswered until
// the test lets it go, and then shows nothing there.
class HeldDesktop final : public Platform::Wallpaper::IWallpaperBackend {
public:
    QString Name() const override { return QStringLiteral("held"); }
    bool IsSupported(WallpaperTarget) override { return false; }
    // Blocks the calling thread, so it must run on another thread than the test's, which is the
    // one that calls Release. The wait gives the mutex up while it sleeps; without that neither
    // WaitUntilAsked nor Release could get in.
    bool ShowsTarget(WallpaperTarget) const override {
        std::unique_lock lock(mutex_);
        asked_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return false;
    }
    QString WhyUnsupported(WallpaperTarget) override {
        std::lock_guard lock(mutex_);
        toldWhy_ = true;
        return QStringLiteral("the held desktop shows nothing");
    }
    QCoro::Task<bool> Set(WallpaperTarget, QString) override { co_return false; }

    bool WaitUntilAsked() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return asked_; });
    }
    void Release() {
        // The flag stays set, so a second Release, such as the one in TearDown, changes nothing.
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool ToldWhy() const {
        std::lock_guard lock(mutex_);
        return toldWhy_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool asked_ = false;
    bool released_ = false;
    bool toldWhy_ = false;
};

class TargetProbeTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Data::Startup::Initialize();
        Imaging::Startup::Initialize();
    }
    void TearDown() override {
        // Has to come before the drain: if an assertion ended the test early, a probe may still be
        // blocked in ShowsTarget, and waitForDone without a timeout would hang.
        desktop_->Release();
        QThreadPool::globalInstance()->waitForDone();
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        AppDataHomeTest::TearDown();
    }
    std::shared_ptr<HeldDesktop> desktop_ = std::make_shared<HeldDesktop>();
};

// A page closed while its probe of the desktop is still out, the desktop's
// choice dropped and the stores closed (a window closing, a test ending): the
// probe ends on the desktop it asked and opens no store again.
TEST_F(TargetProbeTest, AProbeOutlivingItsPageAndTheStoresReadsNeither) {
    const struct {
        const char* page;
        std::function<std::unique_ptr<ViewModels::TargetViewModel>()> make;
    } pages[] = {
        {"background", [] { return std::make_unique<ViewModels::BackgroundViewModel>(); }},
        {"lock screen", [] { return std::make_unique<ViewModels::LockscreenViewModel>(); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        // A new fake for each page, because its flags are not reset: a released one would answer
        // the second page at once.
        desktop_ = std::make_shared<HeldDesktop>();
        UserProfilePersonalizationSettings::SetBackend(desktop_);
        auto vm = page.make();
        ASSERT_TRUE(desktop_->WaitUntilAsked()) << "the page never asked the desktop";

        vm->Dispose();
        vm.reset();
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        Platform::AppData::ApplicationData::CloseCurrent();
        const QString stores = Platform::Paths::ConfigDir();
        ASSERT_TRUE(QDir(stores).removeRecursively());

        desktop_->Release();
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        EXPECT_TRUE(desktop_->ToldWhy()) << "the probe asked another desktop than the one it began with";
        EXPECT_FALSE(QDir(stores).exists()) << "the probe opened the closed stores again";
    }
}

} // namespace
