#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "data/migration/DataMigrationEngine.h"
#include "imaging/Startup.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/RecordingWallpaperBackend.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::WinSpotlightPicture;
using Platform::Wallpaper::UserProfilePersonalizationSettings;
using Platform::Wallpaper::WallpaperTarget;

namespace {

const QString kDailyName = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");
constexpr const char* kSpotlightPath = "/cms/api/am/imageFileData/RE1x2y3";
const Rgb kStale{200, 0, 0};
const Rgb kDaily{0, 200, 0};
const Rgb kSpotlight{0, 0, 200};

// One target as the profile left it: the source it shows and its fit.
struct Side {
    PictureSourceOption source;
    PictureFitOption fit;
};

// A profile upgraded across the data version that rebuilds the fitted files:
// the desktop holds a stored daily-archive picture, the lock screen a stored
// Spotlight one, both files cached in a stale red. The services now serve the
// pictures in green (archive) and blue (Spotlight), so a file handed to the
// desktop tells whether it was made again.
class CenteredPicturesUpgradeTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(320, 180));
        // As every process starts: the real kinds, and their providers.
        Imaging::Startup::Initialize();
        desktop_ = std::make_shared<RecordingWallpaperBackend>();
        UserProfilePersonalizationSettings::SetBackend(desktop_);
        Archive(kDailyName, FixtureResponse::Bytes(Jpeg(640, 360, kDaily), "image/jpeg"));
        server_.Route("GET", kSpotlightPath, FixtureResponse::Bytes(Jpeg(640, 360, kSpotlight), "image/jpeg"));
    }
    void TearDown() override {
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        OnlinePictureTest::TearDown();
    }

    // Stores both targets' settings and pictures, with only the pictures'
    // own files cached, and forgets what was asked so far.
    void Profile(const Side& desktop, const Side& lockscreen) {
        for (const char* folder : {"Bing", "WinSpotlight"})
            for (const QString& name : FilesIn(folder)) QFile::remove(QDir(Folder(folder)).filePath(name));
        server_.ClearRequests();
        desktop_->calls.clear();
        const auto daily = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
        const auto spotlight =
            std::make_shared<WinSpotlightPicture>(Fixture("spotlight_item.json"), QSizeF(1920, 1080));
        Show(PersonalizationTarget::Background, desktop, daily);
        Show(PersonalizationTarget::Lockscreen, lockscreen, spotlight);
        Write(Solid(640, 360, kStale), QDir(Folder("Bing")).filePath(daily->FileName()), Format::Jpeg);
        Write(Solid(640, 360, kStale), QDir(Folder("WinSpotlight")).filePath(spotlight->FileName()), Format::Jpeg);
    }

    // The desktop's calls as "<target> <picture> <width>x<height>", the
    // picture named by the colour of the file handed over.
    QStringList Handed() {
        QStringList out;
        for (const auto& call : desktop_->calls) {
            const QString copy = PathOf(QStringLiteral("handed.jpg"));
            WriteBytes(copy, call.content);
            const auto image = Read(copy);
            const Rgb colour = Average(image, 0, 0, image.width(), image.height());
            const char* picture = Near(colour, kDaily, 16)       ? "daily"
                                  : Near(colour, kSpotlight, 16) ? "spotlight"
                                  : Near(colour, kStale, 16)     ? "stale"
                                                                 : "unknown";
            out << QStringLiteral("%1 %2 %3x%4")
                       .arg(call.target == WallpaperTarget::Lockscreen ? "lockscreen" : "background", picture)
                       .arg(image.width())
                       .arg(image.height());
        }
        return out;
    }

    // The real steps of the version, run by the engine as a run from the
    // version before would run them.
    static void Upgrade() {
        Data::DataMigration::DataMigrationEngine engine;
        Platform::WaitFor(engine.MigrateAsync(43, 44));
    }

    std::shared_ptr<RecordingWallpaperBackend> desktop_;

private:
    static void Show(PersonalizationTarget target, const Side& side,
                     const std::shared_ptr<Data::Pictures::IPicture>& picture) {
        Data::Containers::ITargetSettingsContainer* settings =
            target == PersonalizationTarget::Lockscreen
                ? static_cast<Data::Containers::ITargetSettingsContainer*>(Settings::LockscreenSettingsContainer())
                : Settings::BackgroundSettingsContainer();
        settings->SetPictureFitOption(side.fit);
        settings->SetHasOverlayDescription(false);
        ShowOn(target, side.source, picture);
    }
};

} // namespace

// Only a target fitted by Center or Fit whose source is still its stored
// picture's source gets the picture downloaded again, fitted again and handed
// to the desktop; the other target is left as it is, and so is a target that
// moved to another source since its online picture was stored.
TEST_F(CenteredPicturesUpgradeTest, OnlyCenteredAndFittedTargetsStillOnTheirPicturesSourceAreRebuiltAndReapplied) {
    using O = PictureSourceOption;
    using F = PictureFitOption;
    const struct {
        const char* why;
        Side desktop, lockscreen;
        QStringList handed;
        std::size_t dailyDownloads, spotlightDownloads;
    } cases[] = {
        {"Center on the desktop, Fill on the lock screen",
         {O::Bing, F::Center},
         {O::WindowsSpotlight, F::Fill},
         {"background daily 320x180"},
         1,
         0},
        {"Fit is rebuilt as Center is",
         {O::Bing, F::Fit},
         {O::WindowsSpotlight, F::Fill},
         {"background daily 320x180"},
         1,
         0},
        {"the desktop now on the slideshow keeps its stored daily picture untouched",
         {O::Slideshow, F::Center},
         {O::WindowsSpotlight, F::Fill},
         {},
         0,
         0},
        {"Fit on the lock screen, Fill on the desktop",
         {O::OneBing, F::Fill},
         {O::WindowsSpotlight, F::Fit},
         {"lockscreen spotlight 320x180"},
         0,
         1},
        {"both centered, on the one-picture choices: the desktop first",
         {O::OneBing, F::Center},
         {O::OneWindowsSpotlight, F::Center},
         {"background daily 320x180", "lockscreen spotlight 320x180"},
         1,
         1},
        {"the lock screen now on the user's pictures keeps its stored Spotlight picture untouched",
         {O::Bing, F::Stretch},
         {O::Photo, F::Fit},
         {},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Profile(c.desktop, c.lockscreen);

        Upgrade();

        EXPECT_EQ(Handed(), c.handed);
        EXPECT_EQ(ArchiveRequests().size(), c.dailyDownloads);
        EXPECT_EQ(server_.RequestsTo(kSpotlightPath).size(), c.spotlightDownloads);
        // Each target keeps the picture it had.
        EXPECT_EQ(Settings::BackgroundSettingsContainer()->CurrentImage()->FileName(), "Name_EN-US123_1920x1080.jpg");
        EXPECT_EQ(Settings::LockscreenSettingsContainer()->CurrentImage()->PictureType(),
                  Data::Pictures::PictureType::WindowsSpotlight);
    }
    // A failed step would only have been reported: nothing was.
    EXPECT_EQ(Reports(), std::vector<QString>());
}
