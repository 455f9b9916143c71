/*
 * Checks the Settings facade, which hands out one shared container per settings group, and
 * Startup, which connects those containers to the delegates of the core layer. The facade tests
 * compare addresses and names, also across threads. The start-up tests change a setting through
 * the facade and ask the core side for the result, so they show that the delegates read the
 * current value and not a copy taken at installation. Delegates, clock and picture format action
 * are process-wide, whereas the stored settings start fresh for each test.
 */
#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>
#include <set>

#include "core/Device/Device.h"
#include "core/Feedback/Feedback.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings.h"
#include "data/Settings/SettingsContainerBase.h"
#include "data/Startup.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Data::Settings;
using Data::Startup;
using Data::Containers::FolderMap;
using Data::Containers::SettingsContainerBase;
using Platform::WaitFor;

namespace {
class SettingsFacadeTest : public Brightmere::Test::SettingsTest {};

// Every container of the facade with the name it must carry.
std::vector<std::pair<const char*, std::function<const void*()>>> FacadeProperties() {
    // Functions instead of pointers, so a test can ask twice and decides itself when a container
    // is first requested. The cast to const void* brings the different container types into one
    // comparable type.
    return {
        {"PageState", [] { return static_cast<const void*>(Settings::PageStateSettingsContainer()); }},
        {"GeneralSettings", [] { return static_cast<const void*>(Settings::GeneralSettingsContainer()); }},
        {"NetworkSettings", [] { return static_cast<const void*>(Settings::NetworkSettingsContainer()); }},
        {"BackgroundSettings", [] { return static_cast<const void*>(Settings::BackgroundSettingsContainer()); }},
        {"LockscreenSettings", [] { return static_cast<const void*>(Settings::LockscreenSettingsContainer()); }},
        {"BingSettings", [] { return static_cast<const void*>(Settings::BingSettingsContainer()); }},
        {"WinSpotlightSettings", [] { return static_cast<const void*>(Settings::WinSpotlightSettingsContainer()); }},
        {"TasksSettings", [] { return static_cast<const void*>(Settings::TasksSettingsContainer()); }},
        {"PictureOverlaySettings",
         [] { return static_cast<const void*>(Settings::PictureOverlaySettingsContainer()); }},
    };
}

// The conversion goes sideways from whatever type the getter returns, which dynamic_cast allows
// for a polymorphic type. A container that is no SettingsContainerBase gives a null QString, and
// the name comparison then fails instead of crashing.
template <typename I>
QString NameOf(I* container) {
    auto* base = dynamic_cast<SettingsContainerBase*>(container);
    return base ? base->ContainerName() : QString();
}
} // namespace

TEST_F(SettingsFacadeTest, OneInstancePerContainerWithItsName) {
    std::set<const void*> distinct;
    for (const auto& [name, get] : FacadeProperties()) {
        const void* first = get();
        EXPECT_EQ(get(), first) << name;
        distinct.insert(first);
    }
    // A set drops repeated addresses, so a getter wired to another group's container would leave
    // eight.
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(NameOf(Settings::PageStateSettingsContainer()), "PageState");
    EXPECT_EQ(NameOf(Settings::GeneralSettingsContainer()), "GeneralSettings");
    EXPECT_EQ(NameOf(Settings::NetworkSettingsContainer()), "NetworkSettings");
    EXPECT_EQ(NameOf(Settings::BackgroundSettingsContainer()), "BackgroundSettings");
    EXPECT_EQ(NameOf(Settings::LockscreenSettingsContainer()), "LockscreenSettings");
    EXPECT_EQ(NameOf(Settings::BingSettingsContainer()), "BingSettings");
    EXPECT_EQ(NameOf(Settings::WinSpotlightSettingsContainer()), "WinSpotlightSettings");
    EXPECT_EQ(NameOf(Settings::TasksSettingsContainer()), "TasksSettings");
    EXPECT_EQ(NameOf(Settings::PictureOverlaySettingsContainer()), "PictureOverlaySettings");
}

TEST_F(SettingsFacadeTest, CreatingTheContainersTouchesNoStore) {
    // The returned pointers are dropped on purpose; what counts is that asking for a container
    // leaves both stores without an entry for it.
    for (const auto& [name, get] : FacadeProperties()) get();
    auto& data = Platform::AppData::ApplicationData::Current();
    EXPECT_TRUE(data.LocalSettings().ContainerNames().isEmpty());
    EXPECT_TRUE(data.RoamingSettings().ContainerNames().isEmpty());
}

TEST_F(SettingsFacadeTest, ThreadsAskingAtOnceGetTheSameInstance) {
    std::vector<QFuture<const void*>> asks;
    for (int i = 0; i < 16; ++i)
        asks.push_back(QtConcurrent::run([] { return static_cast<const void*>(Settings::BingSettingsContainer()); }));
    std::set<const void*> seen;
    // result() blocks until that task has finished, so the 16 answers are complete before the set
    // is judged.
    for (auto& f : asks) seen.insert(f.result());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(*seen.begin(), static_cast<const void*>(Settings::BingSettingsContainer()));
}

// ---- start-up: one process-wide installation, so one test checks it all

TEST_F(SettingsFacadeTest, StartupInstallsTheCoreDelegatesOnce) {
    // Answers any key with 1366x768, which is where the Bing size expected further down comes
    // from.
    Data::Pictures::PictureLoader::GetFormatAction = [](const QString& key) {
        return Data::Pictures::PictureFormat(key, 1366, 768);
    };
    // This and the next check hold only while nothing in the process has called Initialize, so a
    // test that does so must not run before this one in the same process.
    EXPECT_EQ(Core::Device::DisplaySize(), QSizeF(0, 0));
    EXPECT_FALSE(Startup::IsInitialized());
    Startup::Initialize();
    EXPECT_TRUE(Startup::IsInitialized());

    // Nothing is stored yet, so the delegate passes on the default display size of the general
    // settings.
    EXPECT_EQ(Core::Device::DisplaySize(), QSizeF(1920, 1080));
    Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(2560, 1440));
    EXPECT_EQ(Core::Device::DisplaySize(), QSizeF(2560, 1440)); // read when asked

    EXPECT_FALSE(Core::Device::IsAllowToUseMeteredConnection()); // metered refused by default
    EXPECT_TRUE(Core::Device::IsAllowToUseCellularConnection());
    // The settings are phrased as refusals and the core functions as permissions, so the delegates
    // must negate. Both are turned to the opposite of their defaults, which would also expose the
    // two being swapped.
    Settings::NetworkSettingsContainer()->SetDoNotUseCellularConnection(true);
    Settings::NetworkSettingsContainer()->SetDoNotUseMeteredConnection(false);
    EXPECT_FALSE(Core::Device::IsAllowToUseCellularConnection());
    EXPECT_TRUE(Core::Device::IsAllowToUseMeteredConnection());

    EXPECT_EQ(Core::Telemetry::OptimalBingPictureSizeAction(), QSizeF(1366, 768));
    // With no size of its own stored, Spotlight follows the display size set above, 2560x1440. The
    // next lines store 1024x768 and that takes over.
    EXPECT_EQ(Core::Telemetry::OptimalWinSpotlightPictureSizeAction(), QSizeF(2560, 1440));
    Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(QSizeF(1024, 768));
    EXPECT_EQ(Core::Telemetry::OptimalWinSpotlightPictureSizeAction(), QSizeF(1024, 768));

    // An assertion and not an expectation, because the next line calls the delegate and an empty
    // one cannot be called.
    ASSERT_TRUE(Core::Helpers::StorageHelper::UsedStorageItemTokens);
    EXPECT_TRUE(Core::Helpers::StorageHelper::UsedStorageItemTokens().isEmpty());
    // An entry without a path stands for a storage token, and its key is the token. The delegate
    // was installed before this write, yet the list follows it.
    Settings::LockscreenSettingsContainer()->SetSlideshowDirectories(FolderMap{{"{T}", std::nullopt}});
    EXPECT_EQ(Core::Helpers::StorageHelper::UsedStorageItemTokens(), QStringList{"{T}"});

    ASSERT_TRUE(Core::Feedback::WinSpotlightAlreadyUsedCounterAction);
    EXPECT_EQ(WaitFor(Core::Feedback::WinSpotlightAlreadyUsedCounterAction()), 0);

    // Another layer replaced one meanwhile: a second call leaves it.
    Core::Device::DisplaySizeAction = [] { return QSizeF(1, 1); };
    Startup::Initialize();
    EXPECT_EQ(Core::Device::DisplaySize(), QSizeF(1, 1));
    // The action is static and would otherwise stay in place for the tests that follow.
    Data::Pictures::PictureLoader::GetFormatAction = nullptr;
}

// The start-up removes the temporary files a killed writer left in the
// program's folders once they are old; nothing else goes.
TEST_F(SettingsFacadeTest, StartupSweepsOldTemporaryFilesOfOurs) {
    // A fixed clock makes the age of each file exact, independent of when the test runs.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    Platform::Clock::Set(std::make_shared<Platform::ManualClock>(now));
    // One minute beyond the age limit, against one minute of age for the young file, so neither
    // case sits on the boundary.
    const QDateTime old = now.addSecs(-Startup::TemporaryFileAge.count() - 60);
    const QDateTime young = now.addSecs(-60);
    const QString outside = Home().MakeDir("elsewhere");
    QDir().mkpath(Platform::Paths::LocalFolder() + "/Bing");
    // A sweep that followed links would reach the file in the outside folder through this entry
    // and delete it.
    QFile::link(outside, Platform::Paths::LocalFolder() + "/linked");
    struct Case {
        QString path;
        QDateTime changed;
        bool stays;
    };
    // A name is ours when exactly eight lower-case hex digits stand between ".brightmere-" and
    // ".tmp". An old file stays if the middle part is a word ("notes"), has upper-case digits, or
    // if something follows ".tmp". Keep these near misses when the pattern changes, since a looser
    // one would delete files of the user.
    const Case cases[] = {
        {Platform::Paths::LocalFolder() + "/Bing/.brightmere-0123abcd.tmp", old, false},
        {Platform::Paths::LocalFolder() + "/.brightmere-ffffffff.tmp", old, false},
        {Platform::Paths::CacheDir() + "/.brightmere-00000000.tmp", old, false},
        {Platform::Paths::ConfigDir() + "/.brightmere-9abcdef0.tmp", old, false},
        {Platform::Paths::LocalFolder() + "/Bing/.brightmere-1234abcd.tmp", young, true}, // may still be written
        {Platform::Paths::LocalFolder() + "/Bing/.brightmere-notes.tmp", old, true},
        {Platform::Paths::LocalFolder() + "/Bing/.brightmere-0123ABCD.tmp", old, true},
        {Platform::Paths::LocalFolder() + "/Bing/.brightmere-0123abcd.tmp.jpg", old, true},
        {Platform::Paths::LocalFolder() + "/Bing/picture.tmp", old, true},
        {outside + "/.brightmere-0123abcd.tmp", old, true}, // reached only through a link
    };
    for (const auto& c : cases) {
        QFile f(c.path);
        // Opening a file creates no folder, so a missing parent folder ends the test here instead
        // of passing as "removed".
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(c.path);
        f.write("half a picture");
        // Must come before the time is set: data still in the buffer would be written on close and
        // move the modification time to the present.
        f.flush();
        ASSERT_TRUE(f.setFileTime(c.changed, QFileDevice::FileModificationTime));
    }
    // The files are checked right afterwards, so the sweep has to be finished when Initialize
    // returns. If an earlier test has already initialized this process, it also has to happen on
    // the repeated call.
    Startup::Initialize();
    for (const auto& c : cases) EXPECT_EQ(QFile::exists(c.path), c.stays) << qPrintable(c.path);
    // Drops the manual clock, which is process-wide and would freeze the time for later tests.
    Platform::Clock::Set(nullptr);
}

TEST_F(SettingsFacadeTest, TokensInUseAreListedOncePerUse) {
    using Entry = Data::Containers::FolderMapEntry;
    struct Case {
        FolderMap background, lockscreen;
        Entry bingFolder, spotlightFolder;
        QStringList expected;
    };
    // The default key without a path. It looks like a token entry because the path is missing, but
    // it must not be listed as one.
    const Entry none{"$v1-default", std::nullopt};
    // The list has one item per use, with the background's tokens before those of the lockscreen,
    // and repeats stay. In the third case "$v1-1" has a path and drops out, the background gives
    // {A} and {B}, and the lockscreen gives {A} again. In the last case one token is used in three
    // places and appears three times.
    const Case cases[] = {
        {{}, {}, none, none, {}},
        {{{"$v1-default", QString("/home/u/Pictures")}}, {}, none, none, {}},
        {{{"$v1-1", QString("/a")}, {"{A}", std::nullopt}, {"{B}", std::nullopt}},
         {{"{A}", std::nullopt}},
         none,
         none,
         {"{A}", "{B}", "{A}"}},
        {{}, {}, {"$v1-1", QString("/saved")}, {"{S}", std::nullopt}, {"{S}"}},
        {{{"{A}", std::nullopt}}, {}, {"{A}", std::nullopt}, {"{A}", std::nullopt}, {"{A}", "{A}", "{A}"}},
    };
    for (const auto& c : cases) {
        // All four places are written on each pass, so nothing from the previous case is left to
        // count.
        Settings::BackgroundSettingsContainer()->SetSlideshowDirectories(c.background);
        Settings::LockscreenSettingsContainer()->SetSlideshowDirectories(c.lockscreen);
        Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory(c.bingFolder);
        Settings::WinSpotlightSettingsContainer()->SetAutoSaveImagesDirectory(c.spotlightFolder);
        EXPECT_EQ(Startup::UsedStorageItemTokens(), c.expected) << c.expected.join(',').toStdString();
    }
}

TEST_F(SettingsFacadeTest, UsedPicturesCounterCountsTheLoadedFile) {
    // A fresh store counts 0. The WinSpotlight folder has to exist by the time the file is opened
    // below, because QFile does not create it.
    EXPECT_EQ(WaitFor(Startup::WinSpotlightAlreadyUsedCounterAsync()), 0);
    QFile file(Platform::Paths::LocalFolder() + "/WinSpotlight/Settings.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Split at the semicolons this gives five pieces: empty, a, b, empty, c. The expected 4 is the
    // number of different pieces, the empty one included, and neither the 5 pieces nor the 3
    // names.
    file.write(";a;b;;c");
    // Closing writes out the buffer; without it the counter could still find the truncated file.
    file.close();
    EXPECT_EQ(WaitFor(Startup::WinSpotlightAlreadyUsedCounterAsync()), 4);
    // The counter's store gave its lock back: the next one loads at once.
    EXPECT_EQ(WaitFor(Startup::WinSpotlightAlreadyUsedCounterAsync()), 4);
}

TEST_F(SettingsFacadeTest, UsedPicturesCounterGivesMinusOneWhenTheStoreCannotBeHad) {
    // The lock's folder is taken by a file: no lock can be opened.
    const QString lockFolder = Home().RuntimeDir() + "/brightmere";
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder. With the file in its place, no path below it can be opened or created.
    QDir(lockFolder).removeRecursively();
    QFile blocker(lockFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The failure arrives as a value and not as an exception, and -1 keeps it apart from a store
    // that is merely empty.
    EXPECT_EQ(WaitFor(Startup::WinSpotlightAlreadyUsedCounterAsync()), -1);
}
