// The desktop-background page in the running program, used as a person uses
// it: the real window and the real task host on a private session under a
// display of their own, the desktop's settings in the test's home, the
// archive on a loopback server. A child drives the window through the
// accessibility bus with real pointer events and reads its controls back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

#include "data/Settings.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/Wallpaper/PlasmaBackend.h"
#include "platform/Storage/KnownFolders.h"
#include "tests/e2e/HostRuns.h"
#include "tests/e2e/LoopbackArchive.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WallpaperServices.h"
#include "tests/tasks/TaskHostProcess.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureSourceOption;

// A window and a run on a loaded machine: the QML, a download, a fit of a UHD picture.
constexpr int kStartMs = 150000;
constexpr int kRunMs = 200000;
// The display of the session, as Xvfb takes it.
const char* const kScreen = "1920x1080x24";

// The child that drives the window: one command a line, one answer a line.
class WindowDriver {
public:
    WindowDriver() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(WINDOW_DRIVER), QLatin1String(kScreen), QStringLiteral(WINDOW_PROGRAM)});
    }
    ~WindowDriver() {
        // Its end of stdin closed, it ends the window and the display.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // "ok" once the window's accessible tree is there, else why not.
    std::string Started() { return Answer(kStartMs); }

    std::string Do(const QString& command, int timeoutMs = 90000) {
        process_.write(command.toUtf8() + '\n');
        return Answer(timeoutMs);
    }

private:
    std::string Answer(int timeoutMs) {
        std::string line;
        WaitUntil(
            [&] {
                if (process_.canReadLine()) {
                    line = process_.readLine().trimmed().toStdString();
                    return true;
                }
                if (process_.state() == QProcess::NotRunning) {
                    line = "the driver ended";
                    return true;
                }
                process_.waitForReadyRead(200);
                return false;
            },
            timeoutMs);
        return line.empty() ? std::string("no answer in time") : line;
    }

    QProcess process_;
};

// The session: a private bus with NetworkManager on a wired connection and a
// notification server, GNOME's settings in the temporary home, the archive
// on the loopback server, and the task host having made its first run.
class TargetPagesTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        bus_.emplace();
        network_.emplace(*bus_);
        network_->Wired();
        notifications_.emplace(*bus_, QStringLiteral("body actions"));
        Imaging::Helpers::EnsureImagingLibrary();
        // Every service the program asks stands on the loopback server (what it does not serve is a 404).
        qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1;https://arc.msn.com=%1;"
                                                      "https://img-prod-cms-rt-microsoft-com.akamaized.net=%1")
                                           .arg(server_.BaseUrl())
                                           .toUtf8());
        archive_.emplace(server_, Home().MakeDir(QStringLiteral("made")));
        QDir().mkpath(Platform::Storage::KnownFolders::PicturesLibraryPath());
        // The store exists before any process opens it; its pictures load as the real kinds.
        Platform::AppData::ApplicationData::Current().Version();
        Imaging::Pictures::PictureLoader::InstallDataLoaderFactories();
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
        qunsetenv("BRIGHTMERE_HOST_MAP");
        desktop_.reset();
        plasma_.reset();
        if (savedDesktop_) qputenv("XDG_CURRENT_DESKTOP", *savedDesktop_);
        notifications_.reset();
        network_.reset();
        bus_.reset();
        AppDataHomeTest::TearDown();
    }

    // The host as the session starts it; its first run of a new profile ends
    // before the window comes, so what the desktop shows next is the window's.
    void StartHost() {
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        host_.emplace(QStringLiteral(TASK_PROGRAM));
        ASSERT_TRUE(host_->Serving());
        auto* tasks = Data::Settings::TasksSettingsContainer();
        ASSERT_TRUE(WaitUntil([&] { return EndedSince(tasks->BackgroundTaskPreInstalled(), started); }, kRunMs))
            << "the host's first run never ended";
        ASSERT_TRUE(HostIdle(kRunMs));
    }

    void StartWindow() {
        driver_.emplace();
        ASSERT_EQ(driver_->Started(), "ok") << "the window never showed its accessible tree";
    }

    std::string Do(const QString& command) { return driver_->Do(command); }

    // A Plasma session instead of GNOME's: its shell on the bus, its locker's settings in the home.
    void UsePlasma() {
        savedDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        plasma_.emplace(*bus_, QStringLiteral("plasma"));
    }

    // What the loopback server was asked, to tell why a case failed.
    std::string Requests() const {
        std::string out;
        for (const auto& r : server_.Requests()) out += "\n  " + r.method.toStdString() + ' ' + r.target.toStdString();
        return out.empty() ? std::string("\n  (nothing asked)") : out;
    }

    std::optional<PrivateBus> bus_;
    std::optional<NetworkManagerMock> network_;
    std::optional<NotificationServerMock> notifications_;
    std::optional<GnomeDesktop> desktop_;
    std::optional<WallpaperService> plasma_;
    std::optional<QByteArray> savedDesktop_;
    HttpFixtureServer server_;
    std::optional<LoopbackArchive> archive_;
    std::optional<TaskHostProcess> host_;
    std::optional<WindowDriver> driver_;
};

// The picture Plasma's locker shows, from its settings; empty when none was set.
QString LockscreenPicture() {
    QFile file(Platform::Wallpaper::PlasmaBackend::LockscreenConfigPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Image=")) return QUrl(QString::fromUtf8(line.mid(6).trimmed())).toLocalFile();
    return {};
}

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
    EXPECT_EQ(Do(QStringLiteral("expect Desktop background\tlabel\tSource\tcombo box\t"
                                "Roam these settings\tcheck box\tDesktop background\tlist item")),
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
    ASSERT_EQ(Do(QStringLiteral("expect Lock screen\tlabel\tNext picture\tpush button\tSource\tcombo box")), "ok");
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
