// The desktop-background page in the running program, used as a person uses
// it: the real window and the real task host on a private session under a
// display of their own, the desktop's settings in the test's home, the
// archive on a loopback server. A child drives the window through the
// accessibility bus with real pointer events and reads its controls back.
#include <QFileInfo>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/imaging/ImagingTestPictures.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureSourceOption;

constexpr int kRunMs = kSessionRunMs;

class TargetPagesTest : public DesktopSessionTest {};

} // namespace

TEST_F(TargetPagesTest, TheDailyArchivePickedWithTheMouseIsWhatTheDesktopShowsFitted) {
    desktop_.emplace();
    StartHost();
    // The desktop's own default until something is chosen.
    const QString before = GnomeDesktop::ShownBackground();
    ASSERT_FALSE(before.startsWith(Home().Root())) << "the desktop showed a picture before any choice";
    StartWindow();

    // The window opens on the desktop-background page; what a person reaches
    // there has a name and a role.
    EXPECT_EQ(Do(QStringLiteral("expect Desktop background\theading\tSource\tcombo box\t"
                                "Desktop background\tlist item\t"
                                "Preview of the desktop\timage")),
              "ok");
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");

    // The source's list, opened with the pointer, and the daily archive in it.
    ASSERT_EQ(Do(QStringLiteral("pick Source\tBing picture of the day")), "ok");
    ASSERT_TRUE(WaitUntil([&] { return GnomeDesktop::ShownBackground() != before; }, kRunMs))
        << "the desktop was never handed the picture" << Requests();
    EXPECT_EQ(Data::Settings::BackgroundSettingsContainer()->SelectedOption(), PictureSourceOption::Bing);

    // It shows a file of the program's own, the day's picture fitted to the
    // display: not the download, the whole gradient scaled down.
    const QString shown = GnomeDesktop::ShownBackground();
    ASSERT_TRUE(QFileInfo::exists(shown)) << shown.toStdString();
    EXPECT_FALSE(shown.startsWith(Home().CacheHome())) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(Home().Root())) << shown.toStdString();
    const auto picture = Data::Settings::BingSettingsContainer()->CurrentImage();
    ASSERT_NE(picture, nullptr);
    const QString kept =
        QDir(QDir(Platform::Paths::LocalFolder()).filePath(picture->RootDirectoryPath())).filePath(picture->FileName());
    EXPECT_NE(QFileInfo(shown).canonicalFilePath(), QFileInfo(kept).canonicalFilePath());
    const auto fitted = Read(shown);
    EXPECT_EQ(fitted.width(), 1920);
    EXPECT_EQ(fitted.height(), 1080);
    EXPECT_LT(Average(fitted, 0, 520, 40, 40)[0], 30);
    EXPECT_GT(Average(fitted, 1880, 520, 40, 40)[0], 225);
    EXPECT_LT(Average(fitted, 940, 0, 40, 40)[1], 30);
    EXPECT_GT(Average(fitted, 940, 1040, 40, 40)[1], 225);

    // The page now offers what a daily source has, each with its name and role.
    EXPECT_EQ(Do(QStringLiteral("expect Apply now\tpush button\tWhen the picture changes\tcombo box\t"
                                "Fit to the screen\tcombo box")),
              "ok");
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");

    // Apply now, pressed, hands the day's picture to the desktop again, as a new file.
    ASSERT_EQ(Do(QStringLiteral("click push button\tApply now")), "ok");
    ASSERT_TRUE(WaitUntil([&] { return GnomeDesktop::ShownBackground() != shown; }, kRunMs))
        << "Apply now handed nothing to the desktop" << Requests();
    const auto again = Read(GnomeDesktop::ShownBackground());
    EXPECT_EQ(again.width(), 1920);
    EXPECT_LT(Average(again, 0, 520, 40, 40)[0], 30);
    EXPECT_GT(Average(again, 1880, 520, 40, 40)[0], 225);
}

TEST_F(TargetPagesTest, NextPictureOnTheLockScreensSlideshowChangesWhatTheLockerShows) {
    UsePlasma();
    // A slideshow of one folder of real JPEGs, each of its own colour, in order.
    const QString folder = Home().MakeDir(QStringLiteral("home/Pictures/Holidays"));
    const std::vector<Rgb> colours{{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};
    for (std::size_t i = 0; i < colours.size(); ++i)
        Write(Solid(1600, 900, colours[i]), folder + QStringLiteral("/%1.jpg").arg(i), Format::Jpeg);
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    Data::Containers::FolderMap folders;
    folders.insert(QStringLiteral("$v1-") + folder, folder);
    lockscreen->SetSlideshowDirectories(folders);
    lockscreen->SetIsRandomSlideshow(false);
    lockscreen->SetSelectedOption(PictureSourceOption::Slideshow);
    StartHost();
    StartWindow();

    // The lock-screen page, opened from the list of pages with the pointer.
    ASSERT_EQ(Do(QStringLiteral("click list item\tLock screen")), "ok");
    // The preview is a picture, the slideshow's folders a group of that name.
    ASSERT_EQ(Do(QStringLiteral("expect Lock screen\theading\tNext picture\tpush button\tSource\tcombo box\t"
                                "Preview of the lock screen\timage\tFolders\tpanel")),
              "ok");
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");

    // Each press shows the slideshow's next picture on the lock screen, one of the folder's.
    auto colourOf = [&](const QString& shown) {
        const auto picture = Read(shown);
        const Rgb centre = Average(picture, picture.width() / 2 - 20, picture.height() / 2 - 20, 40, 40);
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (Near(centre, colours[i], 24)) return int(i);
        return -1;
    };
    QString shown = LockscreenPicture();
    std::vector<int> seen;
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const QString before = shown;
        ASSERT_EQ(Do(QStringLiteral("click push button\tNext picture")), "ok");
        ASSERT_TRUE(WaitUntil(
            [&] {
                shown = LockscreenPicture();
                return !shown.isEmpty() && shown != before && QFileInfo::exists(shown) && colourOf(shown) >= 0 &&
                       (seen.empty() || colourOf(shown) != seen.back());
            },
            kRunMs))
            << "the lock screen shows " << shown.toStdString();
        EXPECT_FALSE(shown.startsWith(folder)) << "the locker shows the user's own file, not a fitted copy";
        seen.push_back(colourOf(shown));
    }
    EXPECT_NE(seen[0], seen[1]);
}
