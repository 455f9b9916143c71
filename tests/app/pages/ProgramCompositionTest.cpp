// The window as the program composes it: its pages registered, its hooks
// connected, then the application object over the real window, started as a
// launch starts it. No hook the window needs may be left at its default.
#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "app/App.h"
#include "app/controls/ControlMessages.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/MessageDialogModel.h"
#include "app/pages/PagesRegistration.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/AppUpdateManagement.h"
#include "app/services/NavigationService.h"
#include "app/shell/QmlAppWindow.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/PageFrame.h"
#include "app/shell/PageRegistry.h"
#include "app/base/PageType.h"
#include "app/shell/RootFrame.h"
#include "app/shell/ShellStandIns.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Exception.h"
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
    // What the composition sets beyond the shell's own hooks, given back after.
    ProgramHooksGuard hooks_;
    void TearDown() override {
        application_.reset();
        window_.reset();
        AppDataHomeTest::TearDown();
    }
    // The program's composition as brightmere makes it, then this activation;
    // the shell it made at once, or null.
    RootFrame* Start(const Services::ActivationArguments& activation) {
        Pages::RegisterPages();
        window_.emplace();
        application_.emplace(*window_);
        return ActivatedShell(*application_, activation);
    }
    // The shell the activation made, at once; null where it made no
    // navigation or no shell.
    static RootFrame* ActivatedShell(App& application, const Services::ActivationArguments& activation) {
        if (activation.ActivationKind == Services::ActivationArguments::Kind::Launch) application.OnLaunched(activation);
        else application.OnActivated(activation);
        auto* navigation = App::NavigationService();
        return navigation ? dynamic_cast<RootFrame*>(navigation->RootFrame()) : nullptr;
    }
    // The shell of a plain launch once the data are ready and its first page
    // shows; null where the launch left no navigation or no shell.
    static RootFrame* LaunchedShell(App& application) {
        auto* root = ActivatedShell(application, Services::ActivationArguments::Launch());
        auto* navigation = App::NavigationService();
        const bool shown = root && WaitUntil([&] {
            return navigation->IsReady() && root->Navigation()->ContentFrame()->CurrentPage() != nullptr;
        }, 60000);
        return shown ? root : nullptr;
    }

    // The drawn pane of pages and the drawn content beside it.
    struct Drawn {
        QQuickItem* pane;
        QQuickItem* content;
        bool Shown() const { return pane && content && pane->isVisible() && content->isVisible(); }
    };
    static Drawn DrawnShell(RootFrame* root) {
        return {root->findChild<QQuickItem*>(QStringLiteral("pane")),
                root->findChild<QQuickItem*>(QStringLiteral("contentArea"))};
    }

    std::optional<Services::QmlAppWindow> window_;
    std::optional<App> application_;
};

TEST_F(ProgramCompositionTest, ThePageRegistrationAndTheFirstLaunchLeaveNoHookOfTheWindowUnset) {
    // Before the composition the hooks are at their empty defaults: the list sees them.
    const QStringList unsetBefore = Pages::UnsetHooks();
    for (const char* hook : {"NavigationService.CreatePictureViewModelAsync", "App.CreateThemeService",
                             "ShellStandIns.GetBitmapImageAsync"})
        EXPECT_TRUE(unsetBefore.contains(QLatin1String(hook))) << hook;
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

// An update notification's road where no package store can install: the
// window opens on its pages, and no wizard waits for an install that cannot come.
TEST_F(ProgramCompositionTest, AnUpdateNotificationOpensTheWindowWithNoWizardWhereNothingCanInstall) {
    Pages::RegisterPages();
    Services::QmlAppWindow window;
    App application(window);
    RaisedEvents events;
    application.OnActivated(Services::ActivationArguments::Toast(QStringLiteral("app-updates")));
    auto* navigation = App::NavigationService();
    ASSERT_NE(navigation, nullptr);
    auto* root = dynamic_cast<RootFrame*>(navigation->RootFrame());
    ASSERT_NE(root, nullptr);
    auto* shell = root->Navigation();
    ASSERT_TRUE(WaitUntil([&] {
        return navigation->IsReady() && shell->ContentFrame()->CurrentPage() != nullptr &&
               events.Contains(QStringLiteral("OpenFromToast_AppUpdates")) && !navigation->IsToastActionRunning();
    }, 60000)) << events.Names().join(u',').toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell->OverlayFrame()->HasPage()) << shell->OverlayFrame()->CurrentPageType().toStdString();
    EXPECT_TRUE(navigation->IsBackNavigationEnabled());
    EXPECT_TRUE(shell->IsNavigationViewVisible());
    EXPECT_EQ(shell->ContentFrame()->CurrentPageType(), PageTypes::BackgroundPage);
}

namespace {
// A package store that cannot be asked.
class UnreachableStore final : public Core::Updates::IUpdatesContext {
public:
    QCoro::Task<std::optional<QList<Core::Updates::StorePackageUpdate>>> GetAppUpdatesAsync() override {
        throw Platform::InvalidOperationException(QStringLiteral("store unreachable"));
        co_return std::nullopt;
    }
    Core::Updates::StorePackageUpdateOperation DownloadAppUpdatesAsync(
        const QList<Core::Updates::StorePackageUpdate>&) override {
        return {};
    }
    Core::Updates::StorePackageUpdateOperation DownloadAndInstallAppUpdatesAsync(
        const QList<Core::Updates::StorePackageUpdate>&) override {
        return {};
    }
};
} // namespace

// The update road opens the wizard over the shell: the drawn menu and content
// go while it shows, and come back when the wizard lets the user leave. It
// shows what the update driver announces, from the driver's own thread, and a
// forced check that leaves nothing to install lets the user out, also when the
// store could not be asked.
TEST_F(ProgramCompositionTest, TheUpdateWizardHidesTheDrawnMenuUntilItIsLeft) {
    using Core::Updates::StorePackageUpdateState;
    using Services::AppUpdateManagement;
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

    auto* wizard = shell->OverlayFrame()->CurrentPage()->property("viewModel").value<QObject*>();
    ASSERT_NE(wizard, nullptr);
    Core::Updates::StorePackageUpdateStatus downloading;
    downloading.PackageFamilyName = QStringLiteral("brightmere.app");
    downloading.PackageDownloadSizeInBytes = 1610612736;
    downloading.PackageBytesDownloaded = 536870912;
    downloading.TotalDownloadProgress = 0.33;
    downloading.PackageUpdateState = StorePackageUpdateState::Downloading;
    std::thread([&] { AppUpdateManagement::Progress().Raise(downloading, true); }).join();
    ASSERT_TRUE(WaitUntil([&] { return wizard->property("totalDownloadProgress").toDouble() == 0.33; }));
    EXPECT_TRUE(wizard->property("status").toString().contains(
        Core::Resources::LocalizedStrings::Get(QStringLiteral("UnitSize_GB"))))
        << wizard->property("status").toString().toStdString();
    // A mandatory update that failed: retry is all the wizard offers, and back stays off.
    std::thread([] { AppUpdateManagement::Abort().Raise(true); }).join();
    ASSERT_TRUE(WaitUntil([&] {
        return wizard->property("isAborted").toBool() && wizard->property("hasMandatoryUpdates").toBool();
    }));
    navigation->GoBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->OverlayFrame()->CurrentPageType(), PageTypes::AppUpdatePage);

    AppUpdateManagement::Environment environment;
    environment.HasStoreContract = [] { return true; };
    environment.CreateContext = [] { return std::make_shared<UnreachableStore>(); };
    AppUpdateManagement driver(std::move(environment));
    EXPECT_EQ(QCoro::waitFor(driver.CheckUpdatesAvailabilityAsync(true, true)), 0);
    ASSERT_TRUE(WaitUntil([&] { return !shell->OverlayFrame()->HasPage(); }));
    EXPECT_TRUE(navigation->IsBackNavigationEnabled());
    EXPECT_TRUE(shell->IsNavigationViewVisible());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(content->isVisible());
}

// A pinned page's launcher: the launch argument picks the first page, once
// the data are ready, and it is the one page the shell makes: no other page
// under it, no way back.
TEST_F(ProgramCompositionTest, APinnedPagesLaunchMakesThatPageAloneOnceTheDataAreReady) {
    auto* root = Start(Services::ActivationArguments::Launch(QStringLiteral("m_network")));
    ASSERT_NE(root, nullptr);
    auto* navigation = App::NavigationService();
    auto* shell = root->Navigation();
    auto* frame = shell->ContentFrame();
    // Each page the frame is given, and whether the data were ready then.
    QStringList made = frame->BackStack();
    int depth = frame->Depth();
    QObject::connect(frame, &Controls::PageFrame::stackChanged, frame, [&] {
        if (frame->Depth() > depth)
            made << frame->CurrentPageType() + (navigation->IsDataReady() ? QString() : QStringLiteral(" (before the data)"));
        depth = frame->Depth();
    });
    ASSERT_TRUE(WaitUntil([&] { return frame->CurrentPage() != nullptr && navigation->IsReady(); }, 60000));
    // The launch's own route to the page has run too, and changed nothing.
    ASSERT_TRUE(WaitUntil([&] { return navigation->Routes().contains(QStringLiteral("tile m_network")); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(made, QStringList{PageTypes::NetworkPage});
    EXPECT_EQ(frame->Depth(), 1);
    EXPECT_EQ(frame->CurrentPage()->pageType(), PageTypes::NetworkPage);
    EXPECT_FALSE(root->CanGoBack());
    EXPECT_FALSE(shell->IsBackButtonVisible());
    EXPECT_TRUE(navigation->LaunchArgument().isNull());
}

// A notification's route started with the window: the shell is not drawn
// until the route has shown its page over it, and a route that shows nothing
// (no update wizard where nothing installs updates) leaves the shell drawn,
// not an empty window.
TEST_F(ProgramCompositionTest, ANotificationsRouteKeepsTheShellHiddenOnlyUntilItEnds) {
    auto* root = Start(Services::ActivationArguments::Toast(QStringLiteral("app-updates")));
    ASSERT_NE(root, nullptr);
    auto* navigation = App::NavigationService();
    auto* shell = root->Navigation();
    const Drawn drawn = DrawnShell(root);
    auto* pane = drawn.pane;
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(drawn.content, nullptr);
    bool drawnDuringTheRoute = false;
    QObject::connect(pane, &QQuickItem::visibleChanged, pane, [&] {
        if (pane->isVisible() && navigation->IsToastActionRunning()) drawnDuringTheRoute = true;
    });
    EXPECT_TRUE(navigation->IsToastActionRunning());
    EXPECT_FALSE(pane->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !navigation->IsToastActionRunning(); }, 60000));
    EXPECT_FALSE(shell->OverlayFrame()->HasPage());
    EXPECT_TRUE(WaitUntil([&] { return drawn.Shown(); }));
    EXPECT_FALSE(drawnDuringTheRoute);
}

} // namespace
