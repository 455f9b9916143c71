// The rows of the window's pages that lead to the desktop's own settings,
// in the window as the program composes it: its pages registered, its hooks
// connected, the application object launched over the real window. Each row
// is pressed from the keyboard as a person presses it; the desktop's settings
// program is the test's own, so the real one never starts.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/MessageDialogModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "tests/app/pages/ComposedProgram.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/SettingsPanelsDesktop.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;

class SystemSettingsRowsTest : public AppDataHomeTest {
protected:
    ProgramHooksGuard hooks_;

    // Gives the row the keyboard's focus (the row hands it to its inner
    // layout) and presses Space on the window.
    static void Press(QQuickWindow* window, QQuickItem* row) {
        row->forceActiveFocus(Qt::TabFocusReason);
        const auto focusInRow = [&] {
            for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
                if (item == row) return true;
            return false;
        };
        ASSERT_TRUE(WaitUntil(focusInRow)) << "the row never took the focus";
        QTest::keyClick(window, Qt::Key_Space);
    }
    static QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); }
};

TEST_F(SystemSettingsRowsTest, EachRowOpensTheDesktopsOwnPanelOrSaysTheDesktopHasNone) {
    SettingsPanelsDesktop desktop;
    LaunchedWindow window;
    ASSERT_NE(window.Ready(), nullptr);
    ASSERT_NE(window.Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Window()));

    struct Row {
        PageType page;
        const char* key;
        const char* panel; // GNOME's
    };
    const Row rows[] = {
        {PageTypes::BackgroundPage, "SystemBackgroundSettings", "background"},
        {PageTypes::BackgroundPage, "SystemAccentColorSettings", "background"},
        {PageTypes::LockscreenPage, "SystemLockscreenSettings", "lock"},
        {PageTypes::NetworkPage, "SystemNetworkSettings", "network"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        PageBase* page = window.Open(r.page);
        ASSERT_NE(page, nullptr);
        auto* row = page->findChild<QQuickItem*>(QStringLiteral("systemSettingsRow_") + QLatin1String(r.key));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isVisible());

        desktop.Use(QStringLiteral("GNOME"));
        Press(window.Window(), row);
        EXPECT_TRUE(WaitUntil([&] { return desktop.StartedPanel() == QLatin1String(r.panel); }, 10000))
            << "started: " << desktop.StartedPanel().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return desktop.StartedAndEnded(); }, 10000)) << "the settings program is still there";
        EXPECT_EQ(Dialogs::ContentDialogEx::CurrentDialog(), nullptr) << "a message came with the panel";

        // A desktop with no panel of its own: the window says so, and starts nothing.
        desktop.Use(QStringLiteral("XFCE"));
        Press(window.Window(), row);
        ASSERT_TRUE(WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() != nullptr; }, 10000))
            << "no message said the desktop has no panel";
        auto* dialog = dynamic_cast<Dialogs::MessageDialog*>(Dialogs::ContentDialogEx::CurrentDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ViewModel()->message(), Text("SystemSettingsUnavailable/Message"));
        EXPECT_EQ(dialog->ViewModel()->title(), Text("SystemSettingsUnavailable/Title"));
        EXPECT_EQ(desktop.StartedPanel(), QString());
        dialog->hide();
        ASSERT_TRUE(WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() == nullptr; }));
    }
}

} // namespace
