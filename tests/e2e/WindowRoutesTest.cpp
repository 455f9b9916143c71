// The routes into the running window, each taken as a person takes it: a
// daily picture's notification, a pinned page's launcher, the daily-source
// page's viewer button, and the desktop's keys that close it; the viewer holds
// the keyboard and hides the pages behind it while it is up. The real window
// and task host on a private session, the archive on a loopback server.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "tests/e2e/DesktopSession.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureSourceOption;

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); }

class WindowRoutesTest : public DesktopSessionTest {
protected:
    // The day's archive picture is stored before the window starts.
    void StartWithTheDaysPicture() {
        desktop_.emplace();
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
        StartHost();
        ASSERT_NE(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr) << Requests();
    }
    // The viewer shows a picture: its commands on it are there and on.
    void ExpectTheViewerWithThePicture() {
        const QString use = Text("PicturePage_UseAsBackground");
        ASSERT_EQ(Do(QStringLiteral("expect %1\tpush button\t%2\tpush button")
                         .arg(use, Text("PicturePage_UseAsLockscreen"))),
                  "ok")
            << Do(QStringLiteral("tree"));
        std::string state;
        for (int i = 0; i < 60 && state != "enabled"; ++i) state = Do(QStringLiteral("state push button\t%1").arg(use));
        EXPECT_EQ(state, "enabled") << Do(QStringLiteral("tree"));
        EXPECT_EQ(Do(QStringLiteral("state label\t%1").arg(Text("PicturePage_NoPicture"))), "not shown");
    }
};

} // namespace

TEST_F(WindowRoutesTest, ADailyPicturesNotificationOpensTheViewerOnThePictureOverItsSourcesPage) {
    StartWithTheDaysPicture();
    StartWindow({QStringLiteral("--toast-activation"), QStringLiteral("daily-bing")});
    ExpectTheViewerWithThePicture();
    // Back from the viewer: the source's page it was opened over.
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("Shell_BackButton"))), "ok");
    EXPECT_EQ(Do(QStringLiteral("expect %1\tpush button").arg(Text("SourcePage_OpenViewer"))), "ok")
        << Do(QStringLiteral("tree"));
}

TEST_F(WindowRoutesTest, TheDailySourcePagesViewerButtonOpensTheViewerOnThePicture) {
    StartWithTheDaysPicture();
    StartWindow();
    ASSERT_EQ(Do(QStringLiteral("click list item\t%1").arg(Text("BingImagePage/Title"))), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("SourcePage_OpenViewer"))), "ok")
        << Do(QStringLiteral("tree"));
    ExpectTheViewerWithThePicture();
}

TEST_F(WindowRoutesTest, TheViewerKeepsTheKeyboardAndHidesThePagesBehindItUntilItCloses) {
    StartWithTheDaysPicture();
    StartWindow();
    const QString opener = Text("SourcePage_OpenViewer");
    ASSERT_EQ(Do(QStringLiteral("click list item\t%1").arg(Text("BingImagePage/Title"))), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(opener)), "ok") << Do(QStringLiteral("tree"));
    ExpectTheViewerWithThePicture();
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
