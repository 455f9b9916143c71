/*
 * Checks which files a provider's cache cleaning removes and which it leaves, using real files in
 * the application's local folder. A test fills the folders with Touch, runs CleanCacheAsync for
 * one picture type through Clean, and compares what is left. What must stay depends on the
 * settings, so the fixture first makes a local picture the current one for one or both targets.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings.h"
#include "imaging/pictures/LocalPicture.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "platform/Paths.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/WallpaperFiles.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Pictures::LocalPicture;
using Imaging::Providers::LocalPictureProvider;

namespace {

QString Sub(const QString& name) { return QDir(Platform::Paths::LocalFolder()).filePath(name); }

// Opening for writing truncates, so touching a cached picture replaces its content with one byte;
// these tests look at names, not images. A failed ASSERT leaves this helper only, and the calling
// test carries on.
void Touch(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write("x");
}

// A missing folder gives an empty set. Hidden files are not listed by this filter, so names
// starting with a dot have to be checked one by one with QFileInfo::exists.
std::set<QString> FilesIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return {names.begin(), names.end()};
}

void Clean(PictureType type) {
    // The provider is made without a target; the type passed to CleanCacheAsync selects the
    // folder. WaitFor blocks until the task is done, so callers can look at the disk straight
    // away.
    LocalPictureProvider provider(PersonalizationTarget::None);
    Platform::WaitFor(provider.CleanCacheAsync(type));
}

class ProviderCleanupTest : public PictureFilesTest {
protected:
    // A real user's picture copied into the cache and shown by both targets.
    std::shared_ptr<LocalPicture> SharedLocalPicture(bool onBothTargets = true) {
        // The user's original lies beside the local folder, not inside it, so it does not turn up
        // among the files the tests count.
        const QString home = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("../UserPictures"));
        QDir().mkpath(home);
        const QString path = QDir(home).absoluteFilePath(QStringLiteral("Beach.jpg"));
        Write(Solid(64, 48, {30, 90, 200}), path, Format::Jpeg);
        auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
        auto picture = std::make_shared<LocalPicture>(file, QSizeF(64, 48), PersonalizationTarget::Background);
        EXPECT_NE(Platform::WaitFor(picture->InitializeLocalCacheAsync(file, true)), nullptr);
        ShowOn(PersonalizationTarget::Background, PictureSourceOption::Photo, picture);
        if (onBothTargets) ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Photo, picture);
        return picture;
    }
};

} // namespace

TEST_F(ProviderCleanupTest, KeepsExactlyWhatTheCurrentPicturesUse) {
    const auto picture = SharedLocalPicture();
    const QString folder = Sub(QStringLiteral("LocalPic"));
    const std::set<QString> used{picture->FileName(),           picture->PreviewFileName(),
                                 picture->BackgroundFileName(), picture->PreviewBackgroundFileName(),
                                 picture->LockscreenFileName(), picture->PreviewLockscreenFileName()};
    // An empty name would make Touch try to open the folder itself, so the test stops here if the
    // picture lacks one of its six names.
    for (const QString& name : used) ASSERT_FALSE(name.isEmpty());
    for (const QString& name : used) Touch(folder, name);
    // A name that differs from the picture's only in case is another file.
    QString otherCase = picture->FileName().toUpper();
    // A name already in capitals would come out unchanged, so lower case is used instead. The
    // ASSERT below covers a name without letters, where neither differs.
    if (otherCase == picture->FileName()) otherCase = picture->FileName().toLower();
    ASSERT_NE(otherCase, picture->FileName());
    for (const QString& stray : {QStringLiteral("old.jpg"), QStringLiteral("Beach.jpg.temp"), otherCase})
        Touch(folder, stray);
    Touch(Sub(QStringLiteral("LocalPic/sub")), QStringLiteral("kept.jpg")); // subfolders are not touched

    Clean(PictureType::Local);
    EXPECT_EQ(FilesIn(folder), used);
    EXPECT_TRUE(QFileInfo::exists(Sub(QStringLiteral("LocalPic/sub/kept.jpg"))));
}

// A fitted copy another writer (the window, or a background run) is making
// right now is left to it: taken away, it could not be put in place.
TEST_F(ProviderCleanupTest, AFileBeingWrittenIsLeftToItsWriter) {
    SharedLocalPicture();
    const QString folder = Sub(QStringLiteral("LocalPic"));
    // Both names have the same beginning and ending. They differ in the middle part, eight hex
    // digits against a word, and that alone decides which one stays.
    const QString writing = QStringLiteral(".brightmere-0a1b2c3d.tmp");
    const QString alike = QStringLiteral(".brightmere-notours.tmp");
    Touch(folder, writing);
    Touch(folder, alike);
    Clean(PictureType::Local);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(writing)));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(alike)));
}

TEST_F(ProviderCleanupTest, TheDesktopsCopyStaysWhenTheTargetSwitchedAway) {
    const auto picture = SharedLocalPicture(false);
    const QString folder = Sub(QStringLiteral("LocalPic"));
    // The fitted name is taken while the background still shows the local picture, before the
    // switch below.
    const QString fitted = picture->BackgroundFileName();
    ASSERT_FALSE(fitted.isEmpty());
    Touch(folder, fitted);
    // Stage returns the path of the desktop's own copy. It has to be made before the cleaning,
    // while the fitted file still exists.
    const QString shown = Platform::Wallpaper::WallpaperFiles::Stage(Platform::Wallpaper::WallpaperTarget::Background,
                                                                     QDir(folder).filePath(fitted));
    // The background now shows the daily archive: its fitted local file goes,
    // and the desktop keeps its own copy.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    Clean(PictureType::Local);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(fitted)))
        << fitted.toStdString()
        << " keep: " << Imaging::Providers::PictureProviderBase::KeepList(PictureType::Local).join(u',').toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(picture->FileName())));
    EXPECT_TRUE(QFileInfo::exists(shown));
    EXPECT_FALSE(shown.startsWith(folder));
}

TEST_F(ProviderCleanupTest, EachTypeCleansOnlyItsOwnFolder) {
    struct Case {
        PictureType type;
        QString folder;
        std::set<QString> survivors;
    };
    // One file name is spared for Spotlight alone, and only in this exact case: "settings.dat"
    // goes even there, and "Settings.dat" goes in the other two folders.
    const Case cases[] = {
        {PictureType::WindowsSpotlight, QStringLiteral("WinSpotlight"), {QStringLiteral("Settings.dat")}},
        {PictureType::Bing, QStringLiteral("Bing"), {}},
        {PictureType::Local, QStringLiteral("LocalPic"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // All three folders get the same three files in each round, so a cleaning that reached
        // into a neighbour would leave fewer than three there.
        for (const Case& other : cases)
            for (const QString& name :
                 {QStringLiteral("Settings.dat"), QStringLiteral("a.jpg"), QStringLiteral("settings.dat")})
                Touch(Sub(other.folder), name);
        Clean(c.type);
        EXPECT_EQ(FilesIn(Sub(c.folder)), c.survivors);
        for (const Case& other : cases)
            if (other.type != c.type) {
                EXPECT_EQ(FilesIn(Sub(other.folder)).size(), 3u) << other.folder.toStdString();
            }
        // Removes what the round left, so the next one starts from nothing. After the last round
        // it also provides the missing Bing folder that the final check needs.
        for (const Case& other : cases) QDir(Sub(other.folder)).removeRecursively();
    }
    // A folder that is not there: nothing happens, nothing is reported.
    Clean(PictureType::Bing);
    EXPECT_TRUE(Reports().empty());
    // Cleaning must not create the folder it was asked to clean.
    EXPECT_FALSE(QFileInfo::exists(Sub(QStringLiteral("Bing"))));
}
