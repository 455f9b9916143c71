// The lock-screen page against a stand-in desktop portal that turns high
// contrast on and off, in the window as the program composes it.
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include "app/services/ThemeService.h"
#include "app/shell/WindowLook.h"
#include "app/theme/SystemAppearance.h"
#include "data/Settings.h"
#include "tests/app/pages/ComposedProgram.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/PortalSettings.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Infrastructure::ThemeService;
using Themes::SystemAppearance;

const QString kA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

// One private bus and portal for the process, made before the window's
// first D-Bus call; each case starts without high contrast.
class LockscreenContrastTest : public AppDataHomeTest {
protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateBus();
        portal_ = new PortalSettings(*bus_, {{kA11y, QStringLiteral("high-contrast"), false}});
        Themes::PrepareWindowLook();
        ASSERT_TRUE(WaitUntil([] { return SystemAppearance::Instance()->IsRead(); }));
    }
    static void TearDownTestSuite() {
        delete portal_;
        delete bus_;
    }
    void SetUp() override {
        AppDataHomeTest::SetUp();
        Set(kA11y, QStringLiteral("high-contrast"), false);
    }
    static void Set(const QString& ns, const QString& key, bool value) {
        portal_->Change(ns, key, value);
        ASSERT_TRUE(WaitUntil([&] { return SystemAppearance::Instance()->IsHighContrast() == value; }));
    }

    ProgramHooksGuard hooks_;

    static PrivateBus* bus_;
    static PortalSettings* portal_;
};
PrivateBus* LockscreenContrastTest::bus_ = nullptr;
PortalSettings* LockscreenContrastTest::portal_ = nullptr;

// The lock-screen page of the window as the program composes it (its pages
// registered, its hooks connected, the application launched over the real
// window) reads the desktop's high contrast when it opens and keeps it
// through the refresh the window makes when it shows again; the notice shows
// and the picture settings hide while it is on, and follow when it changes.
TEST_F(LockscreenContrastTest, TheLockScreenPageFollowsHighContrastAtOpeningAndOnRefresh) {
    const QList<ThemeService*> before = qApp->findChildren<ThemeService*>(Qt::FindDirectChildrenOnly);
    // A source of the program's own: the preview then depends on the contrast alone.
    Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(Data::Pictures::PictureSourceOption::Photo);
    Set(kA11y, QStringLiteral("high-contrast"), true);
    {
        LaunchedWindow window;
        PageBase* page = window.Open(PageTypes::LockscreenPage);
        ASSERT_NE(page, nullptr);
        auto* viewModel = page->property("viewModel").value<QObject*>();
        ASSERT_NE(viewModel, nullptr);
        const auto shown = [&](const char* name) {
            auto* item = page->findChild<QQuickItem*>(QLatin1String(name));
            return item && item->isVisible();
        };
        EXPECT_TRUE(viewModel->property("isHighContrastEnabled").toBool());
        EXPECT_FALSE(viewModel->property("hasSystemPreview").toBool());
        EXPECT_TRUE(shown("highContrastBar"));
        EXPECT_FALSE(shown("pictureGroup"));

        // Hidden and shown again, the window refreshes its page, which reads
        // what changed meanwhile (here a switch another process stored) and
        // keeps high contrast.
        auto* settings = Data::Settings::LockscreenSettingsContainer();
        const bool shuffled = !viewModel->property("isRandomSlideshow").toBool();
        settings->SetIsRandomSlideshow(shuffled);
        ASSERT_TRUE(WaitUntil([&] { return window.Window()->isVisible(); }, 30000));
        window.Window()->hide();
        window.Window()->show();
        ASSERT_TRUE(WaitUntil([&] { return viewModel->property("isRandomSlideshow").toBool() == shuffled; }, 30000))
            << "the page was not refreshed";
        EXPECT_TRUE(viewModel->property("isHighContrastEnabled").toBool());
        EXPECT_FALSE(viewModel->property("hasSystemPreview").toBool());
        EXPECT_TRUE(shown("highContrastBar"));
        EXPECT_FALSE(shown("pictureGroup"));

        // The desktop leaves high contrast, and comes back to it: the page follows.
        Set(kA11y, QStringLiteral("high-contrast"), false);
        EXPECT_TRUE(WaitUntil([&] { return !shown("highContrastBar") && shown("pictureGroup"); }));
        EXPECT_TRUE(viewModel->property("hasSystemPreview").toBool());
        Set(kA11y, QStringLiteral("high-contrast"), true);
        EXPECT_TRUE(WaitUntil([&] { return shown("highContrastBar") && !shown("pictureGroup"); }));
        EXPECT_FALSE(viewModel->property("hasSystemPreview").toBool());
    }
    // The application's theme service outlives its window in the program;
    // here it goes with the window, so later cases' changes reach no window.
    for (ThemeService* service : qApp->findChildren<ThemeService*>(Qt::FindDirectChildrenOnly))
        if (!before.contains(service)) delete service;
}

} // namespace
