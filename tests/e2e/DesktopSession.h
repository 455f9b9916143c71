#pragma once
// The user's whole session for the end-to-end tests: a private bus with
// NetworkManager on a wired connection and a notification server, every
// service the program asks standing on a loopback server (the archive's day
// on it), the store made before any process opens it, the real task host,
// and the real window driven through the accessibility bus by a child.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "data/Settings.h"
#include "imaging/helpers/ImagingCodec.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Wallpaper/PlasmaBackend.h"
#include "tests/e2e/HostRuns.h"
#include "tests/e2e/LoopbackArchive.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/GnomeDesktop.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PictureServiceHosts.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WallpaperServices.h"
#include "tests/tasks/TaskHostProcess.h"

namespace Brightmere::Test {

// A run on a loaded machine: downloads, fits and encodes of a UHD picture.
constexpr int kSessionRunMs = 200000;

#ifdef WINDOW_DRIVER
// The child that drives the window: one command a line, one answer a line
// (tests/app/atspi/drive_window.py says which).
class WindowDriver {
public:
    // A window on a loaded machine: the QML and the first page.
    static constexpr int kStartMs = 150000;
    // The display of the session, as Xvfb takes it.
    static constexpr const char* kScreen = "1920x1080x24";

    // The window started with these arguments after the program's name.
    explicit WindowDriver(const QStringList& arguments = {}) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(process_);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(WINDOW_DRIVER), QLatin1String(kScreen), QStringLiteral(WINDOW_PROGRAM)} +
                           arguments);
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
#endif

class DesktopSessionTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        bus_.emplace();
        network_.emplace(*bus_);
        network_->Wired();
        notifications_.emplace(*bus_, QStringLiteral("body actions"));
        Quorvel::BrightmereApp::Imaging::Helpers::EnsureImagingLibrary();
        // Every service the program asks stands on the loopback server (what it does not serve is a 404).
        qputenv("BRIGHTMERE_HOST_MAP", PictureServiceHostMap(server_.BaseUrl()));
        archive_.emplace(server_, Home().MakeDir(QStringLiteral("made")));
        // A session's home has its Pictures folder.
        QDir().mkpath(Quorvel::BrightmereApp::Platform::Storage::KnownFolders::PicturesLibraryPath());
        // The store exists before any process opens it; its pictures load as the real kinds.
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current().Version();
        Quorvel::BrightmereApp::Imaging::Pictures::PictureLoader::InstallDataLoaderFactories();
    }
    void TearDown() override {
#ifdef WINDOW_DRIVER
        driver_.reset();
#endif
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
    // before anything else happens, so what the desktop shows next is not its.
    void StartHost() {
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        host_.emplace(QStringLiteral(TASK_PROGRAM));
        ASSERT_TRUE(host_->Serving());
        auto* tasks = Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer();
        ASSERT_TRUE(WaitUntil([&] { return EndedSince(tasks->BackgroundTaskPreInstalled(), started); }, kSessionRunMs))
            << "the host's first run never ended";
        ASSERT_TRUE(HostIdle(kSessionRunMs));
    }

#ifdef WINDOW_DRIVER
    void StartWindow(const QStringList& arguments = {}) {
        driver_.emplace(arguments);
        ASSERT_EQ(driver_->Started(), "ok") << "the window never showed its accessible tree";
    }
    std::string Do(const QString& command) { return driver_->Do(command); }
#endif

    // A Plasma session instead of GNOME's: its shell on the bus, its locker's settings in the home.
    void UsePlasma() {
        savedDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        plasma_.emplace(*bus_, QStringLiteral("plasma"));
    }

    // The picture Plasma's locker shows, from its settings; empty when none was set.
    static QString LockscreenPicture() {
        QFile file(Quorvel::BrightmereApp::Platform::Wallpaper::PlasmaBackend::LockscreenConfigPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Image=")) return QUrl(QString::fromUtf8(line.mid(6).trimmed())).toLocalFile();
        return {};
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
#ifdef WINDOW_DRIVER
    std::optional<WindowDriver> driver_;
#endif
};

} // namespace Brightmere::Test
