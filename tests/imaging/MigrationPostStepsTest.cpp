/*
 * Runs the post-migration steps 21, 25 and 28 one at a time, and then the whole migration from
 * several stored versions. Each test first lays out what an older run would have left, as picture
 * files, stored records and settings, then runs the step and looks at the files, the settings, the
 * requests the server received, the tile updates and the reports. Old files are painted in one
 * colour and the server answers with another, so the colour of a file afterwards tells whether it
 * was kept or fetched. The parameter tables hold the starting state beside the expected outcome.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/Startup.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/data/migration/OldStoreFixture.h"

// The migration's work on pictures, over real picture files in the local
// folder of a temporary home, with the picture kinds reached as the program
// reaches them: through the loader the imaging start-up installs.

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::LocalPicture;
using Imaging::Pictures::WinSpotlightPicture;
using Platform::Storage::StorageFile;

namespace {

// What the archive is asked for the recorded answer's picture at 1920 x 1080.
const QString kArchiveName = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");
constexpr const char* kLandscapePath = "/cms/api/am/imageFileData/RE1x2y3";
// Far enough back that a file written during the test cannot be taken for an old one.
const QDateTime kLongAgo(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
const QSizeF kStoredDisplay(2560, 1440);
// The two colours differ by 170 in red and in blue, while the comparisons allow 12 for what JPEG
// compression changes, so one cannot pass for the other.
const Rgb kOld{200, 30, 30};
const Rgb kServed{30, 30, 200};

// Provides the old state and the server for the tests below and counts the tile updates. The
// server offers both pictures in each test, so a count of no requests means that the step did not
// ask, not that there was nothing to get.
class MigrationPostStepsTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        // Must come before a step reads a stored picture: the record is turned back into a picture
        // through the loader installed here.
        Imaging::Startup::Initialize();
        tiles_ = Data::SettingsEvents::AppTilesNeedToBeUpdated().Subscribe([this] { ++tileUpdates_; });
        Archive(kArchiveName, FixtureResponse::Bytes(Jpeg(1920, 1080, kServed), "image/jpeg"));
        server_.Route("GET", kLandscapePath, FixtureResponse::Bytes(Jpeg(1920, 1080, kServed), "image/jpeg"));
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so the subscription ends before anything is
        // taken down.
        tiles_.Reset();
        OnlinePictureTest::TearDown();
    }

    static std::shared_ptr<BingPicture> ArchivePicture() {
        // The size has to agree with kArchiveName, since the picture asks the archive for a file
        // named after it.
        return std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
    }
    // The recorded item, without the checksum and size the served picture would have to match.
    static std::shared_ptr<WinSpotlightPicture> SpotlightPicture() {
        const Json item = SpotlightItem([](Json& placement) {
            placement["ad"]["image_fullscreen_001_landscape"].erase("sha256");
            placement["ad"]["image_fullscreen_001_landscape"].erase("fileSize");
        });
        return std::make_shared<WinSpotlightPicture>(item, QSizeF(1920, 1080));
    }
    static QString LocalPath(const QString& name) { return QDir(Platform::Paths::LocalFolder()).filePath(name); }
    // A picture file as an older run left it: in the old colour, written long ago.
    void OldFile(const QString& path, int width = 1920, int height = 1080) {
        QDir().mkpath(QFileInfo(path).path());
        Write(Solid(width, height, kOld), path, Format::Jpeg);
        QFile file(path);
        // The time is set after the picture is written, as writing would set it to the present.
        // ReadWrite opens the file without emptying it. A failed ASSERT in here ends only this
        // helper and not the test that called it, though the test is still marked as failed.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
    }
    // The day of margin allows for file systems that round times. A missing file counts as not
    // written.
    static bool WrittenAgain(const QString& path) {
        return QFileInfo::exists(path) && QFileInfo(path).lastModified() > kLongAgo.addDays(1);
    }
    // Averages the whole picture, which evens out the small differences between pixels that JPEG
    // leaves.
    static Rgb Colour(const QString& path) {
        const auto image = Read(path);
        return Average(image, 0, 0, image.width(), image.height());
    }
    // A user's picture copied into the cache and shown by the lock screen, its
    // fitted file not made yet.
    std::shared_ptr<LocalPicture> LockscreenPhoto() {
        const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/garden.jpg");
        Write(Solid(1600, 1200, {40, 160, 40}), path, Format::Jpeg);
        const auto file = std::make_shared<Core::Storage::WindowsFile>(StorageFile::GetFileFromPath(path));
        auto picture = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Lockscreen);
        // The copy is made before ShowOn. Until the settings show the picture it has no lock
        // screen name, so no fitted file can be made along with the copy, and the steps find it
        // missing. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(Platform::WaitFor(picture->InitializeLocalCacheAsync(file, false)));
        ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Photo, picture);
        return picture;
    }
    // This is the cache of copies, while LocalPath names a file directly in the local folder,
    // where an old release's custom pictures lie.
    static QString LocalPicturesPath(const QString& name) { return QDir(Folder("LocalPic")).filePath(name); }

    int tileUpdates_ = 0;
    Data::SettingsEvent<>::Subscription tiles_;
};

// ---- The online sources' pictures made again, then the tiles

struct RebuildCase {
    const char* name;
    bool archive;
    bool spotlight;
    QDateTime now;
    bool fetchable; // the archive still serves the picture
};
// gtest finds this by the type of its argument and prints the name of the case; without it a
// failure would show the bytes of the struct.
void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }

class OnlinePicturesRebuilt : public MigrationPostStepsTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(OnlinePicturesRebuilt, FromTheServiceWhileItServesThemAndTheTilesFollow) {
    const RebuildCase& c = GetParam();
    // The clock decides whether the archive still serves the picture, so it is set before anything
    // asks for the time.
    clock_->Set(c.now);
    std::vector<std::pair<std::shared_ptr<Imaging::Pictures::PictureBase>, const char*>> pictures;
    if (c.archive) pictures.emplace_back(ArchivePicture(), "Bing");
    if (c.spotlight) pictures.emplace_back(SpotlightPicture(), "WinSpotlight");
    for (const auto& [picture, folder] : pictures) {
        // Only the picture and its preview are laid out, both old and both red, so a change in
        // either can be seen.
        OldFile(QDir(Folder(folder)).filePath(picture->FileName()));
        OldFile(QDir(Folder(folder)).filePath(picture->PreviewFileName()), 400, 225);
        // The folder's name is also the start of the container's name: "Bing" gives "BingSettings"
        // and "WinSpotlight" gives "WinSpotlightSettings".
        WriteStored({Local(QLatin1String(folder) + "Settings", "CurrentImage", picture->Save())});
    }

    RealStep("V0021_PostMigration").Run(20);

    // One update for the whole step, whether it made two pictures, one or none.
    EXPECT_EQ(tileUpdates_, 1);
    for (const auto& [picture, folder] : pictures) {
        SCOPED_TRACE(folder);
        const QString file = QDir(Folder(folder)).filePath(picture->FileName());
        const QString preview = QDir(Folder(folder)).filePath(picture->PreviewFileName());
        // A picture that can no longer be fetched must keep its old file: losing it would leave
        // nothing to make the preview from.
        EXPECT_TRUE(Near(Colour(file), c.fetchable ? kServed : kOld, 12)) << ToString(Colour(file));
        // The preview is made again from the picture file, whichever it is.
        EXPECT_TRUE(WrittenAgain(preview));
        EXPECT_TRUE(Near(Colour(preview), Colour(file), 12)) << ToString(Colour(preview));
    }
    // Once past the archive's days the picture is not even asked for, so the count is 0 and not 1
    // with a failed answer.
    EXPECT_EQ(ArchiveRequests().size(), c.archive && c.fetchable ? 1u : 0u);
    EXPECT_EQ(server_.RequestsTo(kLandscapePath).size(), c.spotlight ? 1u : 0u);
    if (pictures.empty()) {
        EXPECT_TRUE(FilesIn("Bing").isEmpty());
        EXPECT_TRUE(FilesIn("WinSpotlight").isEmpty());
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front().toStdString();
}

const QDateTime kDayAfter(QDate(2024, 3, 16), QTime(8, 0), Qt::UTC);
INSTANTIATE_TEST_SUITE_P(V0021, OnlinePicturesRebuilt,
                         ::testing::Values(RebuildCase{"no current pictures: only the tiles", false, false, kDayAfter,
                                                       true},
                                           RebuildCase{"both sources", true, true, kDayAfter, true},
                                           // Past the archive's eight days it is made again from the file it has.
                                           RebuildCase{"an archive picture past its eight days", true, false,
                                                       QDateTime(QDate(2024, 3, 24), QTime(8, 0), Qt::UTC), false}));

// ---- Custom pictures of an old release adopted

struct AdoptCase {
    const char* name;
    // The stored version the run starts from; 0 is a case of its own in which nothing is adopted.
    std::uint32_t from;
    QStringList files;  // pictures in the local folder
    // Only the desktop's cache name is blocked, so the lock screen's copy can still succeed in the
    // same run.
    QString blocked;    // a file whose cache name a directory takes
    QString desktop;    // the file the desktop adopts, empty: none
    QString lockscreen; // the same for the lock screen
    QStringList left;   // of those and "notes.txt", what stays
};
void PrintTo(const AdoptCase& c, std::ostream* out) { *out << c.name; }

class CustomPicturesAdopted : public MigrationPostStepsTest, public ::testing::WithParamInterface<AdoptCase> {
protected:
    // The name the target's copy of a local-folder file has in the cache.
    static QString CacheName(const QString& name, PersonalizationTarget target) {
        // The name is got by making a picture as the step is expected to make it, from the same
        // file and for the same target. The file has to be there, so this cannot be called after a
        // run that has removed it.
        const auto file = std::make_shared<Core::Storage::WindowsFile>(StorageFile::GetFileFromPath(LocalPath(name)));
        return LocalPicture(file, kStoredDisplay, target).FileName();
    }
};

TEST_P(CustomPicturesAdopted, AfterAGoodCopyOnly) {
    const AdoptCase& c = GetParam();
    // The adopted pictures must take their size from this stored value, which is checked at the
    // end.
    WriteStored({Local("GeneralSettings", "DisplaySize", kStoredDisplay)});
    std::map<QString, QByteArray> bytes;
    for (const QString& name : c.files) {
        // The content follows the extension in any letter case; a name without one, such as
        // "custom-lockscreen", gets a JPEG.
        Write(Solid(64, 48, {10, 20, 30}), LocalPath(name),
              name.endsWith(".png", Qt::CaseInsensitive) ? Format::Png : Format::Jpeg);
        // Kept for later, because the original is gone after a good copy and the copy has to match
        // it byte for byte.
        bytes[name] = ReadBytes(LocalPath(name));
    }
    WriteBytes(LocalPath("notes.txt"), "kept");
    // Named before the run, while the files are there.
    const QString desktopCopy =
        c.desktop.isEmpty() ? QString() : CacheName(c.desktop, PersonalizationTarget::Background);
    const QString lockscreenCopy =
        c.lockscreen.isEmpty() ? QString() : CacheName(c.lockscreen, PersonalizationTarget::Lockscreen);
    if (!c.blocked.isEmpty()) {
        // A directory under the copy's name cannot be overwritten by a file, which makes this one
        // copy fail.
        ASSERT_TRUE(QDir().mkpath(LocalPicturesPath(CacheName(c.blocked, PersonalizationTarget::Background))));
    }

    RealStep("V0025_PostMigration").Run(c.from);

    // The two targets are checked by the same rules; the copy's name was worked out above, before
    // the step could remove the files.
    const struct {
        QString adopted;
        QString copy;
        Data::Containers::ITargetSettingsContainer* settings;
    } targets[] = {
        {c.desktop, desktopCopy, Settings::BackgroundSettingsContainer()},
        {c.lockscreen, lockscreenCopy, Settings::LockscreenSettingsContainer()},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.adopted.toStdString());
        const auto picture = t.settings->CurrentLocalImage();
        if (t.adopted.isEmpty()) {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->LocalFileName(), t.adopted);
        EXPECT_EQ(picture->FileName(), t.copy);
        EXPECT_EQ(std::dynamic_pointer_cast<LocalPicture>(picture)->OptimalPictureSize(), kStoredDisplay);
        // Stored even when its copy failed; a good copy holds the file as it was.
        if (t.adopted != c.blocked) {
            EXPECT_EQ(ReadBytes(LocalPicturesPath(picture->FileName())), bytes[t.adopted]);
        }
    }
    // A file leaves the local folder only when it was adopted and its copy is good. With two
    // wallpapers, custom-wallpaper.a.jpg goes and custom-wallpaper.b.jpg stays, as does notes.txt
    // in each case.
    for (const QString& name : c.files + QStringList{"notes.txt"})
        EXPECT_EQ(QFileInfo::exists(LocalPath(name)), c.left.contains(name)) << name.toStdString();
    const auto reports = Reports();
    EXPECT_EQ(Count(reports, "Exception_DME001"), c.blocked.isEmpty() ? 0 : 1);
    EXPECT_EQ(reports.size(), c.blocked.isEmpty() ? 0u : 1u);
    if (c.blocked.isEmpty()) return;
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    // The failed copy is reported but does not stop the step: the lock screen's picture is adopted
    // in the same run and its original removed.
    EXPECT_EQ(sent[0].at("MigrationRecoveryState"), "Success");
    EXPECT_EQ(sent[0].at("StepName"), "PostMigration");
}

// In these cases a name counts when custom-wallpaper or custom-lockscreen is followed at once by a
// dot, in any letter case. A prefix, as in my-custom-wallpaper.jpg, an added letter, as in
// custom-wallpaperX.jpg, or a missing extension rules it out. Of two for one target the first by
// name wins: b is written before a, yet a is adopted.
INSTANTIATE_TEST_SUITE_P(
    V0025, CustomPicturesAdopted,
    ::testing::Values(AdoptCase{"both, in any letter case",
                                24,
                                {"CUSTOM-WALLPAPER.JPG", "custom-lockscreen.png"},
                                {},
                                "CUSTOM-WALLPAPER.JPG",
                                "custom-lockscreen.png",
                                {"notes.txt"}},
                      AdoptCase{"two for the desktop: the first of the listing",
                                24,
                                {"custom-wallpaper.b.jpg", "custom-wallpaper.a.jpg"},
                                {},
                                "custom-wallpaper.a.jpg",
                                {},
                                {"custom-wallpaper.b.jpg", "notes.txt"}},
                      AdoptCase{"names that only look alike",
                                24,
                                {"my-custom-wallpaper.jpg", "custom-wallpaperX.jpg", "custom-lockscreen"},
                                {},
                                {},
                                {},
                                {"custom-lockscreen", "custom-wallpaperX.jpg", "my-custom-wallpaper.jpg", "notes.txt"}},
                      AdoptCase{"from version 0: nothing",
                                0,
                                {"custom-wallpaper.jpg", "custom-lockscreen.png"},
                                {},
                                {},
                                {},
                                {"custom-lockscreen.png", "custom-wallpaper.jpg", "notes.txt"}},
                      // The user's file is the only copy left: it stays, and the report says why.
                      AdoptCase{"the desktop's copy cannot be made",
                                24,
                                {"Custom-Wallpaper.jpg", "custom-lockscreen.png"},
                                "Custom-Wallpaper.jpg",
                                "Custom-Wallpaper.jpg",
                                "custom-lockscreen.png",
                                {"Custom-Wallpaper.jpg", "notes.txt"}}));

// ---- Missing cache files of the targets' pictures made

struct MissingCase {
    const char* name;
    // When false, the file has to be fetched before the fitted one can be made from it.
    bool archiveFile; // the archive picture's own file is there
};
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingCacheFilesMade : public MigrationPostStepsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingCacheFilesMade, AndPresentOnesKept) {
    const MissingCase& c = GetParam();
    const auto archive = ArchivePicture();
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, archive);
    const QString archiveFile = QDir(Folder("Bing")).filePath(archive->FileName());
    if (c.archiveFile) OldFile(archiveFile);
    const QString archivePreview = QDir(Folder("Bing")).filePath(archive->PreviewFileName());
    OldFile(archivePreview, 400, 225);
    // Bytes are compared and not colours, because a preview made again from the same picture would
    // have nearly the same colour and go unnoticed.
    const QByteArray previewBefore = ReadBytes(archivePreview);
    const auto photo = LockscreenPhoto();
    const QString photoPreview = LocalPicturesPath(photo->PreviewFileName());
    const QByteArray photoPreviewBefore = ReadBytes(photoPreview);
    // Both fitted files must be missing before the step; if one were there already, the checks
    // after it would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(QDir(Folder("Bing")).filePath(archive->BackgroundFileName())));
    ASSERT_FALSE(QFileInfo::exists(LocalPicturesPath(photo->LockscreenFileName())));

    RealStep("V0028_PostMigration").Run(27);

    EXPECT_TRUE(QFileInfo::exists(QDir(Folder("Bing")).filePath(archive->BackgroundFileName())));
    EXPECT_TRUE(QFileInfo::exists(LocalPicturesPath(photo->LockscreenFileName())));
    EXPECT_EQ(ReadBytes(archivePreview), previewBefore);
    EXPECT_EQ(ReadBytes(photoPreview), photoPreviewBefore);
    // Only a missing picture file is fetched.
    EXPECT_EQ(ArchiveRequests().size(), c.archiveFile ? 0u : 1u);
    EXPECT_TRUE(Near(Colour(archiveFile), c.archiveFile ? kOld : kServed, 12)) << ToString(Colour(archiveFile));
    // Unlike step 21, this one leaves the tiles alone.
    EXPECT_EQ(tileUpdates_, 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(V0028, MissingCacheFilesMade,
                         ::testing::Values(MissingCase{"fitted files missing", true},
                                           MissingCase{"the archive picture's own file missing too", false}));

// ---- Which post-steps a run from a stored version reaches

struct PhaseCase {
    const char* name;
    // A step runs when its number is above this one, so a run from 25 leaves out step 25 itself
    // and still reaches 28.
    std::uint32_t from;
    bool rebuilt; // the daily archive's picture made again (21)
    bool adopted; // the custom desktop picture adopted (25)
    bool made;    // the lock screen's missing fitted file made (28)
};
void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.name; }

class PostStepsOfARun : public MigrationPostStepsTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PostStepsOfARun, AreThoseOfTheVersionsAboveTheStoredOne) {
    const PhaseCase& c = GetParam();
    // The ground is laid for all three steps at once: an old archive picture, a custom wallpaper
    // and a lock screen photo without its fitted file. Each effect below can then be missing only
    // because its step was not run.
    const auto archive = ArchivePicture();
    OldFile(QDir(Folder("Bing")).filePath(archive->FileName()));
    WriteStored({Local("BingSettings", "CurrentImage", archive->Save())});
    Write(Solid(64, 48, {10, 20, 30}), LocalPath("custom-wallpaper.jpg"), Format::Jpeg);
    const auto photo = LockscreenPhoto();
    // The stored version is the one thing that differs between the cases.
    StoreVersion(c.from);

    // The engine chooses the steps here, where the tests above name one step and run it directly.
    Platform::WaitFor(Data::DataMigration::DataMigrationEngine::MigrateAsync());

    // The run ends at the same version wherever it began, even when none of the three steps had to
    // run.
    EXPECT_EQ(Platform::AppData::ApplicationData::Current().Version(), 45u);
    EXPECT_EQ(ArchiveRequests().size(), c.rebuilt ? 1u : 0u);
    EXPECT_EQ(tileUpdates_, c.rebuilt ? 1 : 0);
    // Adoption shows in two places that must agree: the file has left the local folder and the
    // desktop has a current local picture.
    EXPECT_EQ(QFileInfo::exists(LocalPath("custom-wallpaper.jpg")), !c.adopted);
    EXPECT_EQ(bool(Settings::BackgroundSettingsContainer()->CurrentLocalImage()), c.adopted);
    EXPECT_EQ(QFileInfo::exists(LocalPicturesPath(photo->LockscreenFileName())), c.made);
    EXPECT_TRUE(Reports().empty()) << Reports().front().toStdString();
}

// From 20 all three steps run, from 22 step 21 is behind, from 25 only 28 is left, and from 28
// none of them. The two starts that equal a step's own number check that the step is not run a
// second time.
INSTANTIATE_TEST_SUITE_P(Runs, PostStepsOfARun,
                         ::testing::Values(PhaseCase{"from 20", 20, true, true, true},
                                           PhaseCase{"from 22", 22, false, true, true},
                                           PhaseCase{"from 25", 25, false, false, true},
                                           PhaseCase{"from 28", 28, false, false, false}));

} // namespace
