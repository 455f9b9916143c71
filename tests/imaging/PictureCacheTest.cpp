/*
 * Runs the real picture cache on files in a temporary home and reads the results back as images. A
 * test places the downloaded picture, lets one or both targets show it, sets fit, colour or
 * overlay, and then refreshes. The file names depend on those settings, so a test asks for them
 * after the settings are in place. Beyond the names, the tests check pixels, modification times
 * and the preview announcements the fixture collects.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::LocalPicture;

namespace {

// Older than anything a run writes, so a file that still has this time was not written again.
// Whole seconds keep the exact comparison free of rounding by the file system.
const QDateTime kLongAgo(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

// Real pictures in the "Bing" folder of a temporary home, real settings, and
// the preview announcements counted.
class PictureCacheTest : public PictureFilesTest {
protected:
    // The folder is made here because tests put files in it before the cache has run. The
    // picture's record and size give the stem "Name_EN-US123_1920x1080" that the expected names
    // below build on.
    void SetUp() override {
        PictureFilesTest::SetUp();
        previews_ = Data::SettingsEvents::PicturePreviewChanging().Subscribe(
            [this](const Data::Pictures::PicturePreviewChangingEventArgs& e) {
                announcements_.push_back(e.ForceRefresh);
            });
        picture_ = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
        bing_ = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("Bing"));
        QDir().mkpath(bing_);
    }
    void TearDown() override {
        // The handler writes to a member of this fixture, so it is taken off before the rest is
        // torn down.
        previews_.Reset();
        PictureFilesTest::TearDown();
    }

    QString InBing(const QString& name) const { return QDir(bing_).filePath(name); }
    // The downloaded picture: a green square, so any fit that pads shows bands.
    void PlacePictureFile() { Write(Solid(1000, 1000, {0, 200, 0}), InBing(picture_->FileName()), Format::Jpeg); }
    // Fitted files are made for targets that show the picture, so without ShowOn() a refresh would
    // make the plain preview alone.
    void ShowOnBoth(PictureFitOption fit) {
        for (auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen})
            ShowOn(target, PictureSourceOption::Bing, picture_);
        Settings::BackgroundSettingsContainer()->SetPictureFitOption(fit);
        Settings::LockscreenSettingsContainer()->SetPictureFitOption(fit);
    }
    // Waits for the refresh to end, so the files can be read straight after. With no flag set, it
    // makes what is missing or broken and leaves the rest. The result is null when there is no
    // picture file to work from.
    Platform::Storage::StorageFilePtr Refresh(bool displaySize = false, bool overlay = false, bool force = false) {
        return Platform::WaitFor(picture_->UpdateCacheIfNeededAsync(displaySize, overlay, force));
    }
    // Sorted by name, so a whole listing can be compared with a fixed list, and a stray file fails
    // the test as surely as a missing one.
    QStringList FilesInBing() const { return QDir(bing_).entryList(QDir::Files, QDir::Name); }
    static QDateTime Modified(const QString& path) { return QFileInfo(path).lastModified(); }
    // The file has to be open for its time to be set, and it is opened for reading and writing
    // because write-only would empty it. A failed assertion here marks the test as failed but
    // returns from this helper alone.
    static void Age(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
    }

    // Held by a shared pointer so that a test can let go of it while a refresh is running.
    std::shared_ptr<BingPicture> picture_;
    QString bing_;
    // One entry per announcement, holding its ForceRefresh flag.
    std::vector<bool> announcements_;
    Data::SettingsEvent<const Data::Pictures::PicturePreviewChangingEventArgs&>::Subscription previews_;
};

} // namespace

// With the same fit and no overlay, both targets come to the same name. The folder then holds four
// files: the picture, its fitted file, the plain preview and the fitted preview.
TEST_F(PictureCacheTest, BothTargetsOnFillShareOneFile) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    ASSERT_EQ(picture_->BackgroundFileName(), picture_->LockscreenFileName());
    // The first round makes the files and the second makes them again by force. Neither may leave
    // anything extra behind.
    for (bool force : {false, true}) {
        const auto file = Refresh(false, false, force);
        ASSERT_TRUE(file);
        // The refresh gives back the picture's own file, not a fitted one.
        EXPECT_EQ(QFileInfo(file->Path()).fileName(), picture_->FileName());
        EXPECT_EQ(FilesInBing(), QStringList({"Name_EN-US123.preview.0.jpg", "Name_EN-US123.preview.jpg",
                                              "Name_EN-US123_1920x1080.0.jpg", "Name_EN-US123_1920x1080.jpg"}))
            << "force " << force;
        const auto fitted = Read(InBing(picture_->BackgroundFileName()));
        EXPECT_EQ(fitted.width(), 1920);
        EXPECT_EQ(fitted.height(), 1080);
        // The square picture merely fitted would be 1080 wide and leave bands of (1920 - 1080) / 2
        // = 420 pixels, so green at x = 20 shows that it was enlarged to cover. The tolerance of
        // 12 allows for JPEG loss.
        EXPECT_TRUE(Near(Pixel(fitted, 20, 540), {0, 200, 0}, 12)) << "Fill covers the display";
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PictureCacheTest, FitWithTwoFillColoursGivesTwoFilesWithTheirBands) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fit);
    Settings::BackgroundSettingsContainer()->SetFillColor(QColor(255, 0, 0));
    Settings::LockscreenSettingsContainer()->SetFillColor(QColor(0, 0, 255));
    const QString background = picture_->BackgroundFileName();
    const QString lockscreen = picture_->LockscreenFileName();
    // The fit and the colour are both part of the name: ".1" stands where Fill has ".0", followed
    // by the colour in hexadecimal. Two colours therefore cannot overwrite each other's file.
    EXPECT_EQ(background, "Name_EN-US123_1920x1080.1.ff0000.jpg");
    EXPECT_EQ(lockscreen, "Name_EN-US123_1920x1080.1.0000ff.jpg");

    ASSERT_TRUE(Refresh());
    const struct {
        QString name;
        Rgb band;
    } files[] = {{background, {255, 0, 0}},
                 {lockscreen, {0, 0, 255}},
                 {picture_->PreviewBackgroundFileName(), {255, 0, 0}},
                 {picture_->PreviewLockscreenFileName(), {0, 0, 255}}};
    for (const auto& f : files) {
        ASSERT_TRUE(QFileInfo::exists(InBing(f.name))) << f.name.toStdString();
        const auto image = Read(InBing(f.name));
        // The strip scales with the image, 150 parts in 1920, so one check serves the full files
        // and the small previews. It stays well inside the band, which is 420 parts wide.
        const int w = image.width(), h = image.height();
        // A 1000 x 1000 picture fitted to 1920 x 1080 leaves bands left and right.
        EXPECT_TRUE(Near(Average(image, 0, 0, w * 150 / 1920, h), f.band, 12))
            << f.name.toStdString() << " left band " << ToString(Average(image, 0, 0, w * 150 / 1920, h));
        EXPECT_TRUE(Near(Average(image, w - w * 150 / 1920, 0, w * 150 / 1920, h), f.band, 12))
            << f.name.toStdString() << " right band";
        // The centre must still be the picture, or a file filled with the band colour alone would
        // pass.
        EXPECT_TRUE(Near(Pixel(image, w / 2, h / 2), {0, 200, 0}, 12)) << f.name.toStdString() << " picture";
    }

    // Equal colours share one file again.
    Settings::LockscreenSettingsContainer()->SetFillColor(QColor(255, 0, 0));
    // The name follows the settings at once, with no refresh in between.
    EXPECT_EQ(picture_->LockscreenFileName(), background);
}

// A file that exists but cannot be used must not count as present: each kind of damage is repaired
// without the force flag.
TEST_F(PictureCacheTest, AnEmptyOrBrokenFittedFileIsMadeAgain) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    const QByteArray whole = [this] {
        // In the test's own home, which goes with it.
        Write(Solid(64, 64, {1, 2, 3}), PathOf(QStringLiteral("whole.jpg")), Format::Jpeg);
        return ReadBytes(PathOf(QStringLiteral("whole.jpg")));
    }();
    const struct {
        const char* why;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("<html>not found</html>")},
        {"cut short", whole.left(whole.size() / 2)},
    };
    for (const auto& c : cases) {
        // The damage is written anew in each round, because the refresh of the round before has
        // repaired the files. The downloaded picture is left alone, as the repair is made from it.
        for (const QString& name :
             {picture_->BackgroundFileName(), picture_->PreviewBackgroundFileName(), picture_->PreviewFileName()})
            WriteBytes(InBing(name), c.bytes);
        ASSERT_TRUE(Refresh()) << c.why;
        const auto fitted = Read(InBing(picture_->BackgroundFileName()));
        EXPECT_EQ(fitted.width(), 1920) << c.why;
        EXPECT_TRUE(Near(Pixel(fitted, 960, 540), {0, 200, 0}, 12)) << c.why;
        // A width above zero is enough here: it shows that the preview can be decoded again.
        EXPECT_GT(Read(InBing(picture_->PreviewBackgroundFileName())).width(), 0) << c.why;
        EXPECT_GT(Read(InBing(picture_->PreviewFileName())).width(), 0) << c.why;
    }
}

// Makes the files, sets their times back and refreshes once more. The lock screen's names need no
// entries in the list, since on Fill they are the background's.
TEST_F(PictureCacheTest, GoodFilesStayUntouchedWithoutFlags) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    ASSERT_TRUE(Refresh());
    const QStringList derived{picture_->BackgroundFileName(), picture_->PreviewFileName(),
                              picture_->PreviewBackgroundFileName()};
    for (const QString& name : derived) Age(InBing(name));
    ASSERT_TRUE(Refresh());
    for (const QString& name : derived) EXPECT_EQ(Modified(InBing(name)), kLongAgo) << name.toStdString();
    // Covers both refreshes: neither making the missing files nor finding them good is announced.
    EXPECT_TRUE(announcements_.empty());
}

TEST_F(PictureCacheTest, ChangesRemakeTheirFilesAndAnnounceOnce) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(announcements_.empty()) << "making missing files announces nothing";

    // Each case sets one flag and leaves force off, so the flag alone must cause the new files.
    const struct {
        const char* why;
        bool displaySize;
        bool overlay;
    } cases[] = {{"overlay change", false, true}, {"display-size change", true, false}};
    for (const auto& c : cases) {
        // Cleared in each round, so the comparison below sees the announcements of this case
        // alone.
        announcements_.clear();
        const QStringList derived{picture_->BackgroundFileName(), picture_->PreviewFileName(),
                                  picture_->PreviewBackgroundFileName()};
        for (const QString& name : derived) Age(InBing(name));
        ASSERT_TRUE(Refresh(c.displaySize, c.overlay, false)) << c.why;
        for (const QString& name : derived)
            EXPECT_GT(Modified(InBing(name)), kLongAgo) << c.why << " " << name.toStdString();
        // One announcement although three files were made again. Its flag is true for the display
        // size and false for the overlay, so the lists are {true} and {false}.
        EXPECT_EQ(announcements_, std::vector<bool>{c.displaySize}) << c.why;
    }
}

// With an overlay the targets no longer share a file, even on the same fit: ".b" and ".l" keep
// them apart. The plain preview carries no caption and stays single.
TEST_F(PictureCacheTest, OverlayOnEachTargetGivesEachItsFile) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    Settings::BackgroundSettingsContainer()->SetHasOverlayDescription(true);
    Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(true);
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(FilesInBing(), QStringList({"Name_EN-US123.preview.0.b.jpg", "Name_EN-US123.preview.0.l.jpg",
                                          "Name_EN-US123.preview.jpg", "Name_EN-US123_1920x1080.0.b.jpg",
                                          "Name_EN-US123_1920x1080.0.l.jpg", "Name_EN-US123_1920x1080.jpg"}));
    // The caption is drawn: the captioned file differs from the plain picture
    // where the text goes (bottom right).
    const auto captioned = Read(InBing(picture_->BackgroundFileName()));
    // Averages the area from x = 1300 to 1829 and y = 800 to 999. The tolerance of 3 is far
    // tighter than the 12 used elsewhere, so that thin text is enough to move the average out of
    // it.
    EXPECT_FALSE(Near(Average(captioned, 1300, 800, 530, 200), {0, 200, 0}, 3));
}

// ShowOn() is left out on purpose: with no target there is no fit to apply, and neither a fitted
// file nor a fitted preview may appear.
TEST_F(PictureCacheTest, APictureNoTargetShowsGetsOnlyItsPreview) {
    PlacePictureFile();
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(FilesInBing(), QStringList({"Name_EN-US123.preview.jpg", "Name_EN-US123_1920x1080.jpg"}));
    const auto preview = Read(InBing(picture_->PreviewFileName()));
    const QSizeF expected = Settings::GeneralSettingsContainer()->DisplayPreviewSize();
    // One pixel of leeway, because the preview size is a fraction while an image has whole pixels.
    EXPECT_NEAR(preview.width(), expected.width(), 1.0);
}

// Even force cannot help without a source. The refresh answers null, leaves the folder empty and
// reports nothing, so a missing download is not treated as an error.
TEST_F(PictureCacheTest, WithoutThePictureFileNothingIsMade) {
    ShowOnBoth(PictureFitOption::Fill);
    EXPECT_FALSE(Refresh(false, false, true));
    EXPECT_TRUE(FilesInBing().isEmpty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PictureCacheTest, FilesByMode) {
    PlacePictureFile();
    // The background alone shows the picture, which is what makes the lock screen's file null
    // further down.
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture_);
    ASSERT_TRUE(Refresh());
    const auto file = Platform::WaitFor(picture_->GetFileAsync(0));
    ASSERT_TRUE(file);
    EXPECT_EQ(QFileInfo(file->Path()).fileName(), picture_->FileName());
    const auto background = Platform::WaitFor(picture_->GetBackgroundFileAsync());
    ASSERT_TRUE(background);
    EXPECT_EQ(QFileInfo(background->Path()).fileName(), picture_->BackgroundFileName());
    EXPECT_FALSE(Platform::WaitFor(picture_->GetLockscreenFileAsync())) << "not the lock screen's picture";
    // A try block rather than EXPECT_THROW, because the parameter name and the message are checked
    // too. Without ADD_FAILURE the test would pass if nothing were thrown.
    try {
        Platform::WaitFor(picture_->GetFileAsync(3));
        ADD_FAILURE() << "mode 3 accepted";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "mode");
        EXPECT_EQ(e.Message(), "Mode '3' is not supported.");
    }
}

TEST_F(PictureCacheTest, RefreshesOfOneFileTakeTurns) {
    PlacePictureFile();
    // Fit with different colours gives each target its own files. With the picture and its plain
    // preview that makes 1 + 1 + 2 + 2 = 6, the number expected at the end.
    ShowOnBoth(PictureFitOption::Fit);
    Settings::LockscreenSettingsContainer()->SetFillColor(QColor(0, 0, 255));
    // A second object for the same files, so the turns cannot come from a lock kept inside one
    // picture.
    const auto other = picture_->Clone();
    // Both refreshes are started before either is waited for, and force makes both write the same
    // names.
    auto first = picture_->UpdateCacheIfNeededAsync(false, false, true);
    auto second = other->UpdateCacheIfNeededAsync(false, false, true);
    const auto a = Platform::WaitFor(std::move(first));
    const auto b = Platform::WaitFor(std::move(second));
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    for (const QString& name : {picture_->BackgroundFileName(), picture_->LockscreenFileName()}) {
        const auto image = Read(InBing(name));
        EXPECT_EQ(image.width(), 1920) << name.toStdString();
    }
    // No temporary file is left behind.
    EXPECT_EQ(FilesInBing().size(), 6);
    EXPECT_TRUE(Reports().empty());
}

// The caller drops its picture while the refresh may still be running, so the refresh has to keep
// the object alive by itself.
TEST_F(PictureCacheTest, UpdateWithoutWaitingKeepsThePictureAlive) {
    PlacePictureFile();
    ShowOnBoth(PictureFitOption::Fill);
    // Taken beforehand, as picture_ is null by the time the file is looked for.
    const QString fitted = InBing(picture_->BackgroundFileName());
    picture_->UpdateCacheIfNeeded();
    picture_.reset();
    // Polls, since there is no task to wait for. It looks at the size because a file may exist
    // before anything is in it.
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(fitted).size() > 0; }));
}

// The source lies outside the app's folder. InitializeLocalCacheAsync() makes the copy in
// "LocalPic", and the refresh then works from that copy.
TEST_F(PictureCacheTest, ALocalPictureIsFittedFromItsCopy) {
    const QString folder = Home().MakeDir(QStringLiteral("home/Pictures"));
    const QString path = QDir(folder).filePath(QStringLiteral("Harbour.jpg"));
    Write(Solid(800, 600, {0, 0, 200}), path, Format::Jpeg);
    auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
    auto picture = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Lockscreen);
    ASSERT_TRUE(Platform::WaitFor(picture->InitializeLocalCacheAsync(file, false)));

    ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Photo, picture);
    Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(true);
    const auto copy = Platform::WaitFor(picture->UpdateCacheIfNeededAsync());
    ASSERT_TRUE(copy);
    const QDir local(QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("LocalPic")));
    // Takes off the four characters of ".jpg", because the copy's name is not known in advance.
    const QString stem = picture->FileName().chopped(4);
    // No plain preview for a local picture; the lock screen's file and its preview.
    EXPECT_EQ(local.entryList(QDir::Files, QDir::Name),
              QStringList({stem + ".0.l.jpg", stem + ".jpg", stem + ".preview.0.l.jpg"}));
    // The 800 x 600 source is enlarged: 1920 / 800 = 2.4, which makes the height 1440, more than
    // the 1080 needed to cover the display.
    EXPECT_EQ(Read(local.filePath(stem + ".0.l.jpg")).width(), 1920);
}
