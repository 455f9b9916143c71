// The rows of the window's pages that lead to the desktop's own settings,
// in the window as the program composes it: its pages registered, its hooks
// connected, the application object launched over the real window. Each row
// is pressed from the keyboard as a person presses it; the desktop's settings
// program is the test's own, so the real one never starts.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/base/PageType.h"
#include "app/controls/ControlMessages.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/MessageDialogModel.h"
#include "app/pages/PagesRegistration.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/NavigationService.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/PageBase.h"
#include "app/shell/PageFrame.h"
#include "app/shell/QmlAppWindow.h"
#include "app/shell/RootFrame.h"
#include "app/shell/ShellStandIns.h"
#include "core/Resources/LocalizedStrings.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/KeptValue.h"
#include "tests/support/SettingsPanelsDesktop.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;

class SystemSettingsRowsTest : public AppDataHomeTest {
protected:
    // What the composition sets beyond the shell's own hooks, given back after.
    ShellHooksGuard shell_;
    KeptValue<std::function<bool()>> highContrast_{Shell::StandIns::IsHighContrast};
    KeptValue<std::function<QCoro::Task<QUrl>(QString)>> bitmaps_{Shell::StandIns::GetBitmapImageAsync};
    KeptValue<std::function<bool()>> targetHighContrast_{ViewModels::TargetViewModel::HighContrastStateAction};
    KeptValue<std::function<QCoro::Task<>(std::optional<Dialogs::TicketItem>)>> feedback_{
        ViewModels::AboutViewModel::OpenFeedbackDialogAction};
    KeptValue<std::function<QCoro::Task<>()>> troubleshooting_{
        ViewModels::AboutViewModel::OpenTroubleshootingDialogAction};
    void TearDown() override {
        Controls::ControlMessages::SetShowMessageWithLinkAction({});
        AppDataHomeTest::TearDown();
    }

    // The page of that type, opened in the launched window as the page list opens it.
    static PageBase* Open(const PageType& type) {
        auto* navigation = App::NavigationService();
        auto* root = dynamic_cast<RootFrame*>(navigation->RootFrame());
        navigation->Navigate(type, {}, Services::NavigationLevel::Page);
        auto* frame = root->Navigation()->ContentFrame();
        const bool shown = WaitUntil([&] { return frame->CurrentPageType() == type && frame->CurrentPage(); }, 30000);
        return shown ? frame->CurrentPage() : nullptr;
    }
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
    Pages::RegisterPages();
    Services::QmlAppWindow window;
    App application(window);
    application.OnLaunched(Services::ActivationArguments::Launch());
    auto* navigation = App::NavigationService();
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return navigation->IsReady(); }, 60000));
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
        PageBase* page = Open(r.page);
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
