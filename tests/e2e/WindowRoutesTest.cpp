// The routes into the running window, each taken as a person takes it: a
// daily picture's notification (of either source, also into a viewer already
// shown), a pinned page's launcher, each daily-source page's viewer button, and the desktop's keys that close it; the viewer holds
// the keyboard and hides the pages behind it while it is up. The real window
// and task host on a private session, the archive on a loopback server.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <utility>

#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); }

class WindowRoutesTest : public DesktopSessionTest {
protected:
    // The day's pictures of both daily sources are stored before the window
    // starts: the desktop shows the archive, and the Spotlight source, on the
    // loopback server too, announces its new pictures.
    void StartWithTheDaysPictures() {
        desktop_.emplace();
        const QString made = Home().MakeDir(QStringLiteral("made")) + QStringLiteral("/spotlight.jpg");
        Write(Solid(1920, 1080, {30, 120, 200}), made, Format::Jpeg);
        const Json answer = SpotlightAnswer({ServedSpotlightItem(server_, "RE5routes", ReadBytes(made))});
        server_.Route("GET", "/v3/Delivery/Placement", FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
        Data::Settings::WinSpotlightSettingsContainer()->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
        StartHost();
        ASSERT_NE(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr) << Requests();
        ASSERT_NE(Data::Settings::WinSpotlightSettingsContainer()->CurrentImage(), nullptr) << Requests();
    }
    // The stored current picture of a daily source.
    static std::shared_ptr<Data::Pictures::IPicture> Current(PictureType type) {
        return type == PictureType::Bing ? Data::Settings::BingSettingsContainer()->CurrentImage()
                                         : Data::Settings::WinSpotlightSettingsContainer()->CurrentImage();
    }
    // The viewer shows that source's current picture: its description, and
    // its commands on it are there and on.
    void ExpectTheViewerWithThePicture(PictureType type) {
        const auto picture = Current(type);
        ASSERT_NE(picture, nullptr);
        ASSERT_FALSE(picture->Description().isEmpty());
        const QString use = Text("PicturePage_UseAsBackground");
        ASSERT_EQ(Do(QStringLiteral("expect %1\tpush button\t%2\tpush button")
                         .arg(use, Text("PicturePage_UseAsLockscreen"))),
                  "ok")
            << Do(QStringLiteral("tree"));
        std::string state;
        for (int i = 0; i < 60 && state != "enabled"; ++i) state = Do(QStringLiteral("state push button\t%1").arg(use));
        EXPECT_EQ(state, "enabled") << Do(QStringLiteral("tree"));
        EXPECT_EQ(Do(QStringLiteral("state label\t%1").arg(Text("PicturePage_NoPicture"))), "not shown");
        // The description link names the picture shown.
        const auto describes = [&](const QString& tree) {
            for (const QString& node : tree.split(QStringLiteral(" | ")))
                if (node.startsWith(QLatin1String("link: ")) && node.contains(picture->Description())) return true;
            return false;
        };
        QString tree;
        for (int i = 0; i < 30 && !describes(tree); ++i) {
            if (i > 0) QThread::msleep(500);
            tree = QString::fromStdString(Do(QStringLiteral("tree")));
        }
        EXPECT_TRUE(describes(tree)) << picture->Description().toStdString() << ": " << tree.toStdString();
    }
    // A second start with these arguments hands them to the running window and ends.
    static void HandOver(const QStringList& arguments) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It shows nothing: the window it hands to is on the driver's display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        EndWithThisProcess(second);
        second.start(QStringLiteral(WINDOW_PROGRAM), arguments);
        ASSERT_TRUE(second.waitForFinished(WindowDriver::kStartMs));
        EXPECT_EQ(second.exitCode(), 0);
    }
};

} // namespace

TEST_F(WindowRoutesTest, ADailyPicturesNotificationOpensTheViewerOnThePictureOverItsSourcesPage) {
    StartWithTheDaysPictures();
    StartWindow({QStringLiteral("--toast-activation"), QStringLiteral("daily-bing")});
    ExpectTheViewerWithThePicture(PictureType::Bing);
    // The other source's notification while the viewer shows: the viewer
    // shown takes over the other picture, over the other source's page.
    HandOver({QStringLiteral("--toast-activation"), QStringLiteral("daily-winspot")});
    ExpectTheViewerWithThePicture(PictureType::WindowsSpotlight);
    // Back from the viewer: the source's page it was opened over, and no second viewer between.
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("Shell_BackButton"))), "ok");
    EXPECT_EQ(Do(QStringLiteral("expect %1\tpush button\t%2\theading")
                     .arg(Text("SourcePage_OpenViewer"), Text("WinSpotlightImagePage/Title"))),
              "ok")
        << Do(QStringLiteral("tree"));
}

TEST_F(WindowRoutesTest, EachDailySourcePagesViewerButtonOpensTheViewerOnItsPicture) {
    StartWithTheDaysPictures();
    StartWindow();
    for (const auto& [type, page] : {std::pair{PictureType::Bing, "BingImagePage/Title"},
                                     std::pair{PictureType::WindowsSpotlight, "WinSpotlightImagePage/Title"}}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(Do(QStringLiteral("click list item\t%1").arg(Text(page))), "ok") << Do(QStringLiteral("tree"));
        ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("SourcePage_OpenViewer"))), "ok")
            << Do(QStringLiteral("tree"));
        ExpectTheViewerWithThePicture(type);
        ASSERT_EQ(Do(QStringLiteral("key Escape")), "ok");
        ASSERT_EQ(Do(QStringLiteral("state push button\t%1").arg(Text("SourcePage_OpenViewer"))), "enabled")
            << Do(QStringLiteral("tree"));
    }
}

TEST_F(WindowRoutesTest, TheViewerKeepsTheKeyboardAndHidesThePagesBehindItUntilItCloses) {
    StartWithTheDaysPictures();
    StartWindow();
    const QString opener = Text("SourcePage_OpenViewer");
    ASSERT_EQ(Do(QStringLiteral("click list item\t%1").arg(Text("BingImagePage/Title"))), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(opener)), "ok") << Do(QStringLiteral("tree"));
    ExpectTheViewerWithThePicture(PictureType::Bing);
    // The page list and the page under the viewer are not shown to a screen reader.
    for (const char* hidden : {"BingImagePage/Title", "AboutPage/Title"})
        EXPECT_EQ(Do(QStringLiteral("state list item\t%1").arg(Text(hidden))), "not shown") << hidden;
    EXPECT_EQ(Do(QStringLiteral("state push button\t%1").arg(opener)), "not shown");
    // Tab and Shift+Tab go round the viewer and its title strip, never behind them.
    for (const char* count : {"12", "-12"}) {
        const QString stops = QString::fromStdString(Do(QStringLiteral("tab %1").arg(QLatin1String(count))));
        EXPECT_FALSE(stops.startsWith(QLatin1String("fail"))) << stops.toStdString();
        EXPECT_FALSE(stops.contains(QLatin1String("list item:"))) << "Tab " << count << " reached the page list: " << stops.toStdString();
        EXPECT_FALSE(stops.contains(opener)) << "Tab " << count << " reached the page behind: " << stops.toStdString();
    }
    // Closed with Escape, the keyboard stands where it stood: on the button that opened it.
    ASSERT_EQ(Do(QStringLiteral("key Escape")), "ok");
    const std::string back = "push button: " + opener.toStdString();
    std::string focus;
    for (int i = 0; i < 60 && focus != back; ++i) focus = Do(QStringLiteral("focus"));
    EXPECT_EQ(focus, back) << Do(QStringLiteral("tree"));
    EXPECT_EQ(Do(QStringLiteral("state list item\t%1").arg(Text("AboutPage/Title"))), "enabled");
}

TEST_F(WindowRoutesTest, APinnedPagesLauncherOpensThatPageAloneWithNoWayBack) {
    desktop_.emplace();
    StartHost();
    StartWindow({QStringLiteral("m_network")});
    ASSERT_EQ(Do(QStringLiteral("expect %1\theading").arg(Text("NetworkPage/Title"))), "ok") << Do(QStringLiteral("tree"));
    EXPECT_EQ(Do(QStringLiteral("state push button\t%1").arg(Text("Shell_BackButton"))), "not shown")
        << Do(QStringLiteral("tree"));
}

TEST_F(WindowRoutesTest, CtrlWClosesTheWindowAndCtrlQQuitsTheProgram) {
    desktop_.emplace();
    const auto windowRuns = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("com.quorvel.Brightmere"))
            .value();
    };
    for (const char* key : {"ctrl+w", "ctrl+q"}) {
        SCOPED_TRACE(key);
        StartWindow();
        ASSERT_TRUE(WaitUntil(windowRuns, 30000));
        ASSERT_EQ(Do(QStringLiteral("key %1").arg(QLatin1String(key))), "ok");
        EXPECT_TRUE(WaitUntil([&] { return !windowRuns(); }, 30000)) << "the program still runs";
        driver_.reset();
    }
}
