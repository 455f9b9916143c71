// The window as the program composes it: its pages registered, its hooks
// connected, then the application object over the real window, started as a
// launch starts it. No hook the window needs may be left at its default.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/controls/ControlMessages.h"
#include "app/pages/PagesRegistration.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/NavigationService.h"
#include "app/services/QmlAppWindow.h"
#include "app/shell/ShellStandIns.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/KeptValue.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;

class ProgramCompositionTest : public AppDataHomeTest {
protected:
    // What the composition sets beyond the shell's own hooks, given back after.
    ShellHooksGuard shell_;
    KeptValue<std::function<bool()>> highContrast_{Shell::StandIns::IsHighContrast};
    KeptValue<std::function<bool()>> targetHighContrast_{ViewModels::TargetViewModel::HighContrastStateAction};
    KeptValue<std::function<QCoro::Task<>(std::optional<Dialogs::TicketItem>)>> feedback_{
        ViewModels::AboutViewModel::OpenFeedbackDialogAction};
    KeptValue<std::function<QCoro::Task<>()>> troubleshooting_{
        ViewModels::AboutViewModel::OpenTroubleshootingDialogAction};
    void TearDown() override {
        Controls::ControlMessages::SetShowMessageWithLinkAction({});
        AppDataHomeTest::TearDown();
    }
};

TEST_F(ProgramCompositionTest, ThePageRegistrationAndTheFirstLaunchLeaveNoHookOfTheWindowUnset) {
    Pages::RegisterPages();
    Services::QmlAppWindow window;
    App application(window);
    application.OnLaunched(Services::ActivationArguments::Launch());
    auto* navigation = App::NavigationService();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(Pages::UnsetHooks(), QStringList());
    // The start-up's migration ends before the window goes.
    EXPECT_TRUE(WaitUntil([&] { return navigation->IsReady(); }, 60000));
}

} // namespace
