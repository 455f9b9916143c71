/*
 * Takes one picture through the whole chain: a solid-colour JPEG is wrapped as a local picture,
 * copied into the cache, fitted to a 320 by 180 display and set as the desktop background. The
 * outcome is read from outside the code under test, through the gsettings tool and the staged
 * file. The settings back end and the picture factories are shared by the process, so the fixture
 * installs them before each test and takes them away afterwards.
 */
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/Storage/WindowsFile.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "platform/Wallpaper/WallpaperFiles.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Platform::Wallpaper::GSettingsBackend;
using Platform::Wallpaper::UserProfilePersonalizationSettings;
using Platform::Wallpaper::WallpaperFiles;

// The whole road on real parts: a user's JPEG becomes a local picture, is
// fitted by the imaging pipeline and set through GNOME's settings (GLib's key
// file back end in the temporary home), read back by GLib's own tool.
class ApplyPictureTest : public Brightmere::Test::ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        // Child processes inherit this variable, so the tool started in Get reads the same key
        // file that the back end writes. It has to be set before the back end is created.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        Brightmere::Test::InstallPictureFactories();
        UserProfilePersonalizationSettings::SetBackend(
            std::make_shared<GSettingsBackend>(GSettingsBackend::Family::Gnome));
    }
    void TearDown() override {
        // The back end is static and would otherwise outlive this test.
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        Brightmere::Test::RemovePictureFactories();
        ImagingTest::TearDown();
    }
    Brightmere::Test::KeptPictureFactories kept_;
    static QString Get(const char* key) {
        QProcess p;
        p.start(QStringLiteral("gsettings"),
                {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), QString::fromLatin1(key)});
        // The tool prints GVariant text, so a string arrives in single quotes with a newline after
        // it; trimming takes off the newline and leaves the quotes.
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

TEST_F(ApplyPictureTest, AUsersPictureBecomesTheFittedDesktopBackground) {
    const QString path = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/harbour.jpg");
    // The source is 4:3 and the display 16:9, so the picture cannot fill the display by scaling
    // alone: a factor of 5 gives 320 by 240, which is 60 rows too many.
    Brightmere::Test::Write(Brightmere::Test::Solid(64, 48, {200, 40, 40}), path, Brightmere::Test::Format::Jpeg);
    auto file = std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path));
    auto picture =
        std::make_shared<Imaging::Pictures::LocalPicture>(file, QSizeF(320, 180), PersonalizationTarget::Background);
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(320, 180));
    // As the folder provider does: the user's file is copied into the cache first.
    ASSERT_TRUE(Platform::WaitFor(picture->InitializeLocalCacheAsync(file, false)));

    ASSERT_TRUE(Platform::WaitFor(Imaging::Helpers::PersonalizationHelper::UsePictureAsAsync(
        PersonalizationTarget::Background, picture, {true, false, true})));

    const QString staged = WallpaperFiles::Folder() + QStringLiteral("/background-1.jpg");
    EXPECT_EQ(Get("picture-uri"), u'\'' + QUrl::fromLocalFile(staged).toString() + u'\'');
    EXPECT_EQ(Get("picture-options"), QStringLiteral("'zoom'"));
    const auto shown = Brightmere::Test::Read(staged);
    EXPECT_EQ(shown.width(), 320);
    EXPECT_EQ(shown.height(), 180);
    // JPEG loses detail, so an inner area is averaged and compared with a tolerance of 12 instead
    // of pixel by pixel.
    EXPECT_TRUE(Brightmere::Test::Near(Brightmere::Test::Average(shown, 100, 50, 100, 80), {200, 40, 40}, 12));
    EXPECT_EQ(Data::Settings::BackgroundSettingsContainer()->CurrentLocalImage()->FileName(), picture->FileName());
    EXPECT_TRUE(Reports().empty());
}

} // namespace
