/*
 * Runs a SystemPreviewController against picture files that the tests write and delete themselves,
 * and compares its pictureSource with the address expected for the current picture. The fixture
 * puts a local picture into the background settings. Each test then sets target and mode, calls
 * load, and waits for the source to change. Later changes reach the controller through settings
 * events or a settings container, not through its own setters, so the tests also cover what it
 * listens to after loading.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/controls/SystemPreviewController.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/Startup.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/LocalPicture.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Controls::SystemPreviewController;
using Data::Enums::PersonalizationTarget;
using Enums::SystemPreviewMode;

namespace {

// The preview over a user's picture that the desktop shows now, with its
// files in the picture cache.
class SystemPreviewPicturesTest : public Brightmere::Test::AppDataHomeTest {
protected:
    // Order matters here: the base set-up comes before Home() is used, and the JPEG is on disk
    // before its path is turned into a storage file. The picture then becomes the background's
    // current local image, which is how a controller that is given only a target and a mode can
    // find it.
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Imaging::Startup::Initialize();
        // This is a static call, so what it resets belongs to no single controller and would
        // otherwise carry over from one test to the next.
        SystemPreviewController::ResetFirstPicture();
        const QString source = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/lake.jpg");
        WritePicture(source);
        picture_ = std::make_shared<Imaging::Pictures::LocalPicture>(
            std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(source)),
            QSizeF(1920, 1080), PersonalizationTarget::Background);
        auto* background = Data::Settings::BackgroundSettingsContainer();
        background->SetSelectedOption(Data::Pictures::PictureSourceOption::Slideshow);
        background->SetCurrentLocalImage(picture_);
    }
    // The folder is made first because QImage::save does not create missing directories. The
    // function returns void because ASSERT_TRUE needs that, and a failed save leaves only this
    // helper: the calling test goes on with the failure recorded.
    static void WritePicture(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        ASSERT_TRUE(image.save(path, "JPEG"));
    }
    std::shared_ptr<Imaging::Pictures::LocalPicture> picture_;
};

TEST_F(SystemPreviewPicturesTest, ShowsTheCachedFileOfTheLayerAndNothingForAMissingOne) {
    struct Case {
        const char* name;
        bool layer;
        bool fileThere;
    };
    const Case cases[] = {
        {"the desktop preview file under the layer", true, true},
        {"the picture itself without a layer", false, true},
        {"a missing file shows nothing", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a layer the preview is expected to show the background preview file, without one
        // the picture's own file.
        const QUrl expected = c.layer ? picture_->BackgroundPreviewUri() : picture_->PictureUri();
        ASSERT_TRUE(expected.isLocalFile());
        // The first and third rows use the same preview file, so the file written for the first
        // would still be there for the third. Removing it up front makes fileThere alone decide; a
        // file that does not exist yet is no problem, as the result is ignored.
        QFile::remove(expected.toLocalFile());
        if (c.fileThere) WritePicture(expected.toLocalFile());

        SystemPreviewController preview;
        preview.setTarget(static_cast<int>(PersonalizationTarget::Background));
        preview.setMode(SystemPreviewMode::CustomPhoto);
        preview.setHasSystemLayer(c.layer);
        EXPECT_TRUE(preview.pictureSource().isEmpty()); // nothing before the view loads
        QSignalSpy shown(&preview, &SystemPreviewController::pictureSourceChanged);
        preview.load();
        if (c.fileThere) {
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !preview.pictureSource().isEmpty(); }));
            EXPECT_EQ(preview.pictureSource(), expected);
        } else {
            // An absence gives no change to wait for, so the pending events are run once and the
            // source must still be empty.
            QCoreApplication::processEvents();
            EXPECT_TRUE(preview.pictureSource().isEmpty());
        }
        preview.unload();
    }
}

// setHasSystemLayer is not called here, and the preview file is still the one expected, so this
// test also relies on the controller's initial layer value.
TEST_F(SystemPreviewPicturesTest, APictureChangeOfItsTargetAndKindReloads) {
    const QUrl file = picture_->BackgroundPreviewUri();
    WritePicture(file.toLocalFile());
    SystemPreviewController preview;
    preview.setTarget(static_cast<int>(PersonalizationTarget::Background));
    preview.setMode(SystemPreviewMode::CustomPhoto);
    preview.load();
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource() == file; }));

    // The file goes; an event for the other target changes nothing, one for
    // this target reloads and finds no file.
    QFile::remove(file.toLocalFile());
    // With the file already gone, a reload would empty the source. That makes the unchanged source
    // below proof that the lock screen's event was ignored.
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, picture_);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pictureSource(), file);
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture_);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource().isEmpty(); }));

    // Switching to an online mode keeps what is shown until the next refresh.
    WritePicture(file.toLocalFile());
    // The file is back on disk, but the source stays empty until something asks for a reload; this
    // event carries no target and must bring the picture back.
    Data::SettingsEvents::ThrowPicturePreviewChangedEvent(false);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource() == file; }));
    preview.setMode(SystemPreviewMode::Bing);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pictureSource(), file);
}

// A lock screen the desktop does not show is never given a picture of its own:
// its preview shows the source's, and the source's next one as it arrives.
TEST_F(SystemPreviewPicturesTest, ALockScreenWithoutAPictureOfItsOwnFollowsTheSourcesNewPicture) {
    // Builds an archive entry whose addresses come from the name: "Harbour" gives the urlbase
    // "/th?id=OHR.Harbour_EN-US123", and url adds the size and "&pid=hp" to it. Both pictures
    // share their dates, so only the name tells them apart.
    const auto archived = [](const char* name) {
        const std::string id = std::string("/th?id=OHR.") + name + "_EN-US123";
        nlohmann::ordered_json entry;
        entry["startdate"] = "20240310";
        entry["fullstartdate"] = "202403100700";
        entry["enddate"] = "20240311";
        entry["url"] = id + "_1920x1080.jpg&pid=hp";
        entry["urlbase"] = id;
        entry["copyright"] = std::string(name) + " (Someone)";
        entry["copyrightlink"] = std::string("https://www.bing.com/search?q=") + name;
        entry["title"] = name;
        auto picture = std::make_shared<Imaging::Pictures::BingPicture>(entry, QSizeF(1920, 1080));
        picture->SetMarket(QStringLiteral("en-US"));
        return picture;
    };
    const auto first = archived("Harbour");
    const auto next = archived("Hills");
    for (const auto& picture : {first, next}) {
        // The address must be a local file, as toLocalFile gives an empty path for anything else.
        // Both files are written before loading, so a picture that fails to show cannot be blamed
        // on a missing file.
        ASSERT_TRUE(picture->PreviewUri().isLocalFile());
        WritePicture(picture->PreviewUri().toLocalFile());
    }
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetCurrentImage(first);
    // Precondition of the test: with no lock screen picture set, whatever the preview shows must
    // have come from the Bing settings.
    ASSERT_EQ(Data::Settings::LockscreenSettingsContainer()->CurrentImage(), nullptr);

    SystemPreviewController preview;
    preview.setTarget(static_cast<int>(PersonalizationTarget::Lockscreen));
    preview.setMode(SystemPreviewMode::Bing);
    preview.load();
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource() == first->PreviewUri(); }));
    // No event is raised by hand; storing the new image has to be enough to move the preview on.
    bing->SetCurrentImage(next);
    // EXPECT rather than ASSERT, so that unload still runs after a failure. The message is built
    // only when the wait has failed and therefore names the source at that moment.
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource() == next->PreviewUri(); }))
        << "the preview stayed on " << preview.pictureSource().toString().toStdString();
    preview.unload();
}

} // namespace
