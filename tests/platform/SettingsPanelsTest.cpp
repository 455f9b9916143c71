// The desktop's own settings panels: which one stands for a system settings
// page on which desktop, and a real start of the panel's program.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/System/ImagingEnvironment.h"
#include "platform/System/SettingsPanels.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using Quorvel::BrightmereApp::Platform::System::SettingsPanels;

// A session whose desktop, settings programs and installed panels the test chooses.
class SettingsPanelsTest : public TempHomeTest {
protected:
    // The base class goes first because Home() is used below. PATH and XDG_DATA_DIRS then point
    // only at the test's folders, so programs and panels installed on the machine are not picked
    // up through them.
    void SetUp() override {
        TempHomeTest::SetUp();
        for (const char* name : {"PATH", "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS"}) saved_[name] = qgetenv(name);
        bin_ = Home().MakeDir(QStringLiteral("bin"));
        shared_ = Home().MakeDir(QStringLiteral("share"));
        qputenv("PATH", bin_.toUtf8());
        qputenv("XDG_DATA_DIRS", shared_.toUtf8());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) qputenv(name.c_str(), value);
        TempHomeTest::TearDown();
    }
    // A settings program that writes its arguments, then the libvips home it
    // was given, where the test reads them.
    void Program(const QString& name) {
        QFile script(bin_ + u'/' + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes a temporary file and renames it, so a test that waits for "started" does not read
        // half of it. mv needs its full path because PATH holds only the test's folder.
        // ${VIPSHOME-unset} prints "unset" when the variable is missing.
        script.write(QStringLiteral("#!/bin/sh\n{ echo \"$@\"; echo \"${VIPSHOME-unset}\"; } > '%1/started.tmp' && "
                                    "/bin/mv '%1/started.tmp' '%1/started'\n")
                         .arg(Home().Root())
                         .toUtf8());
        // Closing writes the text out and gives up the write handle; Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void Panel(const QString& desktopFile) {
        // Made here because the case loop removes the shared folder altogether.
        QDir().mkpath(shared_ + QStringLiteral("/applications"));
        QFile file(shared_ + QStringLiteral("/applications/") + desktopFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Panel\n");
    }

    QString bin_;
    QString shared_;
    std::map<std::string, QByteArray> saved_;
};

TEST_F(SettingsPanelsTest, EachDesktopOpensItsOwnPanelWhereOneIsInstalled) {
    struct Case {
        const char* name;
        QByteArray desktop;
        QString program;
        QStringList panels;
        QString page;
        QStringList expected; // program's name and argument; empty: none
    };
    // The expected argument matches the installed panel's file name: gnome-wifi-panel.desktop goes
    // with "wifi", while KDE takes the whole base name, kcm_screenlocker. A page may be served by
    // a panel of another name, such as the network page by wifi or the lock screen by privacy.
    // "ubuntu:GNOME" must count as GNOME. A missing panel, a missing program, XFCE and a page
    // without a panel all expect no result.
    const std::vector<Case> cases{
        {"GNOME background", "ubuntu:GNOME", "gnome-control-center", {"gnome-background-panel.desktop"},
         "ms-settings:personalization-background", {"gnome-control-center", "background"}},
        {"GNOME accent colours", "GNOME", "gnome-control-center", {"gnome-background-panel.desktop"},
         "ms-settings:personalization-colors", {"gnome-control-center", "background"}},
        {"GNOME network by wifi", "GNOME", "gnome-control-center", {"gnome-wifi-panel.desktop"},
         "ms-settings:network", {"gnome-control-center", "wifi"}},
        {"GNOME lock screen under privacy", "GNOME", "gnome-control-center", {"gnome-privacy-panel.desktop"},
         "ms-settings:lockscreen", {"gnome-control-center", "privacy"}},
        {"GNOME without the panel", "GNOME", "gnome-control-center", {}, "ms-settings:network", {}},
        {"KDE lock screen", "KDE", "systemsettings", {"kcm_screenlocker.desktop"}, "ms-settings:lockscreen",
         {"systemsettings", "kcm_screenlocker"}},
        {"KDE without its program", "KDE", "", {"kcm_colors.desktop"}, "ms-settings:personalization-colors", {}},
        {"XFCE", "XFCE", "gnome-control-center", {"gnome-background-panel.desktop"},
         "ms-settings:personalization-background", {}},
        {"a page of no panel", "GNOME", "gnome-control-center", {"gnome-background-panel.desktop"},
         "ms-settings:sound", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case installed; otherwise its program or panel could satisfy this
        // one. Only bin is made again, since Panel creates its own folder and Program does not.
        QDir(bin_).removeRecursively();
        QDir(shared_).removeRecursively();
        QDir().mkpath(bin_);
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        if (!c.program.isEmpty()) Program(c.program);
        for (const QString& panel : c.panels) Panel(panel);
        const auto found = SettingsPanels::Find(c.page);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(found);
            // Launch must report failure wherever Find has no panel.
            EXPECT_FALSE(SettingsPanels::Launch(c.page));
            continue;
        }
        // Ends the test before an empty result would be dereferenced.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Program, bin_ + u'/' + c.expected[0]);
        EXPECT_EQ(found->Arguments, QStringList{c.expected[1]});
    }
}

TEST_F(SettingsPanelsTest, LaunchStartsThePanelsProgram) {
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    Program(QStringLiteral("gnome-control-center"));
    Panel(QStringLiteral("gnome-network-panel.desktop"));
    ASSERT_TRUE(SettingsPanels::Launch(QStringLiteral("ms-settings:network")));
    QFile started(Home().Root() + QStringLiteral("/started"));
    // The program runs as a process of its own, so its file may appear only after Launch has
    // returned.
    ASSERT_TRUE(WaitUntil([&] { return started.exists(); }));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readLine().trimmed(), "network");
    // This process keeps libvips' modules out through its home; the panel
    // gets the home the process was started with, not that one.
    ASSERT_TRUE(Quorvel::BrightmereApp::Platform::System::ImagingModulesKeptOut());
    // The second line the script wrote. "unset" passes both checks, so the test also holds when
    // the process was started without VIPSHOME.
    const QByteArray home = started.readLine().trimmed();
    EXPECT_FALSE(home.isEmpty());
    EXPECT_NE(home, "/dev/null");
}

} // namespace
