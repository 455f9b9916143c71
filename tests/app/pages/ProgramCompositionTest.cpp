// The window as the program composes it: its pages registered, its hooks
// connected, then the application object over the real window, started as a
// launch starts it. No hook the window needs may be left at its default.
#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/controls/ControlMessages.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/MessageDialogModel.h"
#include "app/pages/PagesRegistration.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/NavigationService.h"
#include "app/shell/QmlAppWindow.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/PageFrame.h"
#include "app/shell/PageRegistry.h"
#include "app/base/PageType.h"
#include "app/shell/RootFrame.h"
#include "app/shell/ShellStandIns.h"
#include "tests/app/ShellFakes.h"
#include "tests/app/pages/ComposedProgram.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/KeptValue.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;

class ProgramCompositionTest : public AppDataHomeTest {
protected:
    ProgramHooksGuard hooks_;
    // The shell of a plain launch once the data are ready and its first page
    // shows; null where the launch left no navigation or no shell.
    static RootFrame* LaunchedShell(App& application) {
        application.OnLaunched(Services::ActivationArguments::Launch());
        auto* navigation = App::NavigationService();
        auto* root = navigation ? dynamic_cast<RootFrame*>(navigation->RootFrame()) : nullptr;
        const bool shown = root && WaitUntil([&] {
            return navigation->IsReady() && root->Navigation()->ContentFrame()->CurrentPage() != nullptr;
        }, 60000);
        return shown ? root : nullptr;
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
    auto* root = dynamic_cast<RootFrame*>(navigation->RootFrame());
    ASSERT_NE(root, nullptr);
    // The start-up's migration ends before the window goes.
    EXPECT_TRUE(WaitUntil([&] { return navigation->IsReady(); }, 60000));
    // The title strip shows the program's logo, through the theme.
    EXPECT_TRUE(WaitUntil([&] {
        return root->Navigation()->LogoSource().toString().endsWith(QStringLiteral("/Square44x44Logo.svg"));
    })) << root->Navigation()->LogoSource().toString().toStdString();
}

TEST_F(ProgramCompositionTest, AControlsMessageWithALinkShowsTheLinkAsALinkOfTheMessageDialog) {
    Pages::RegisterPages();
    // The window whose dialog host shows it.
    Services::QmlAppWindow window;
    window.CreateRootFrame();
    auto show = Controls::ControlMessages::ShowMessageWithLinkAsync(
        QStringLiteral("No rights"), QStringLiteral("The folder cannot be read."),
        {QStringLiteral("Help"), QStringLiteral("https://example.invalid/help")});
    ASSERT_TRUE(WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() != nullptr; }));
    auto* dialog = dynamic_cast<Dialogs::MessageDialog*>(Dialogs::ContentDialogEx::CurrentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->ExtraContent().has_value());
    EXPECT_EQ(dialog->ExtraContent()->ContentKind, Dialogs::MessageExtraContent::Kind::Hyperlink);
    EXPECT_EQ(dialog->ExtraContent()->Link, QUrl(QStringLiteral("https://example.invalid/help")));
    EXPECT_FALSE(dialog->ViewModel()->property("message").toString().contains(QStringLiteral("example.invalid")));
    dialog->hide();
    QCoro::waitFor(std::move(show));
}

TEST_F(ProgramCompositionTest, APageTheWindowCannotMakeIsReportedAndTheShellStaysOnThePageBefore) {
    Pages::RegisterPages();
    const QString broken = QStringLiteral("BrokenPage");
    PageRegistry::Register(broken, QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/NoSuchPage.qml")));
    Services::QmlAppWindow window;
    App application(window);
    RaisedEvents events;
    auto* root = LaunchedShell(application);
    ASSERT_NE(root, nullptr);
    auto* navigation = App::NavigationService();
    auto* frame = root->Navigation()->ContentFrame();
    const QString before = frame->CurrentPageType();
    const int depth = frame->Depth();

    navigation->Navigate(broken, {}, Services::NavigationLevel::Page);
    ASSERT_TRUE(WaitUntil([&] { return events.Contains(QStringLiteral("Exception_TIH005")); }))
        << events.Names().join(u',').toStdString();
    // What the frame holds is what the window shows.
    EXPECT_EQ(frame->CurrentPageType(), before);
    EXPECT_EQ(frame->Depth(), depth);
    EXPECT_EQ(frame->CurrentPage()->pageType(), before);
    PageRegistry::Register(broken, QUrl());
}

// The update road opens the wizard over the shell: the drawn menu and content
// go while it shows, and come back when the wizard lets the user leave.
TEST_F(ProgramCompositionTest, TheUpdateWizardHidesTheDrawnMenuUntilItIsLeft) {
    Pages::RegisterPages();
    Services::QmlAppWindow window;
    App application(window);
    auto* root = LaunchedShell(application);
    ASSERT_NE(root, nullptr);
    auto* navigation = App::NavigationService();
    auto* shell = root->Navigation();
    auto* pane = root->findChild<QQuickItem*>(QStringLiteral("pane"));
    auto* content = root->findChild<QQuickItem*>(QStringLiteral("contentArea"));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && content->isVisible(); }));

    navigation->Navigate(PageTypes::AppUpdatePage, {}, Services::NavigationLevel::Root);
    ASSERT_TRUE(WaitUntil([&] { return shell->OverlayFrame()->CurrentPageType() == PageTypes::AppUpdatePage; }));
    EXPECT_FALSE(shell->IsNavigationViewVisible());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(content->isVisible());

    // Until the wizard allows it, back stays on the wizard.
    navigation->GoBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->OverlayFrame()->CurrentPageType(), PageTypes::AppUpdatePage);
    EXPECT_FALSE(pane->isVisible());

    navigation->SetIsBackNavigationEnabled(true);
    navigation->GoBack();
    ASSERT_TRUE(WaitUntil([&] { return !shell->OverlayFrame()->HasPage(); }));
    EXPECT_TRUE(shell->IsNavigationViewVisible());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(content->isVisible());
}

} // namespace
