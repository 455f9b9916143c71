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
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Imaging::Startup::Initialize();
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
        const QUrl expected = c.layer ? picture_->BackgroundPreviewUri() : picture_->PictureUri();
        ASSERT_TRUE(expected.isLocalFile());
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
            QCoreApplication::processEvents();
            EXPECT_TRUE(preview.pictureSource().isEmpty());
        }
        preview.unload();
    }
}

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
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Lockscreen, picture_);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pictureSource(), file);
    Data::SettingsEvents::ThrowPictureChangedEvent(PersonalizationTarget::Background, picture_);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource().isEmpty(); }));

    // Switching to an online mode keeps what is shown until the next refresh.
    WritePicture(file.toLocalFile());
    Data::SettingsEvents::ThrowPicturePreviewChangedEvent(false);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return preview.pictureSource() == file; }));
    preview.setMode(SystemPreviewMode::Bing);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pictureSource(), file);
}

} // namespace
