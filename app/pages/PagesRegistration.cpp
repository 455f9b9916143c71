/*
 * Joins the shell, the pages, the dialogs and the update driver at start-up by filling static
 * hooks with lambdas and registering the QML address of each page. RegisterPages connects the
 * hooks first and then adds the pages. The hooks that depend on the theme service are set later,
 * when CreateThemeService is called and there is an object for them to use. UnsetHooks reads the
 * same hooks back and names those that are still empty.
 */
#include "app/pages/PagesRegistration.h"

#include <QGuiApplication>

#include "app/App.h"
#include "app/controls/ControlMessages.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/FeedbackDialog.h"
#include "app/dialogs/FeedbackDialogModel.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/picture/PictureViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/pages/update/AppUpdateRoad.h"
#include "app/services/AppUpdateManagement.h"
#include "app/services/NavigationService.h"
#include "app/shell/PageRegistry.h"
#include "app/shell/ShellStandIns.h"
#include "app/services/ThemeService.h"

namespace Quorvel::BrightmereApp::Pages {

namespace {
// Takes a path relative to the Pages resource folder, such as "about/AboutPage.qml". The
// conversion is Latin-1, so the names are kept to that character set.
QUrl Page(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/") + QString::fromLatin1(file));
}

// The about page opens the dialogs of the window: a form already open takes
// the ticket, a shown troubleshooting dialog runs its checks again.
void ConnectAboutPageDialogs() {
    ViewModels::AboutViewModel::OpenFeedbackDialogAction =
        [](std::optional<Dialogs::TicketItem> ticket) -> QCoro::Task<> {
        // The cast gives null both when no dialog is open and when the open one is of another
        // kind; in either case a new form goes into the queue below.
        if (auto* open = dynamic_cast<Dialogs::FeedbackDialog*>(Dialogs::ContentDialogEx::CurrentDialog())) {
            // Without a ticket the open form is left as it is, with whatever the user has typed.
            if (ticket) open->ViewModel()->LoadExistingTicket(ticket);
            co_return;
        }
        co_await Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(std::make_shared<Dialogs::FeedbackDialog>(ticket));
    };
    ViewModels::AboutViewModel::OpenTroubleshootingDialogAction = []() -> QCoro::Task<> {
        Dialogs::TroubleshootingDialog::Open();
        // The co_return makes the lambda a coroutine, which the hook's task type needs; the task
        // does not wait for the dialog to close.
        co_return;
    };
}

// The update pages follow the process's update driver: its checks, its
// installation, and what it announces.
void ConnectUpdateRoad() {
    using Services::AppUpdateManagement;
    using Services::AppUpdateRoad;
    // Each action asks for Current() when it is called, so no reference to the driver is held
    // here.
    AppUpdateRoad::IsAvailableAction = [] { return AppUpdateManagement::Current().Initialize(); };
    AppUpdateRoad::UpdatesFoundAction = [] { return AppUpdateManagement::Current().HasPendingUpdates(); };
    // Coroutine lambdas like this one capture nothing: captures live in the lambda object and not
    // in the coroutine's frame, so they could be gone after a suspension.
    AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction = [](bool force, bool consent) -> QCoro::Task<> {
        co_await AppUpdateManagement::Current().CheckUpdatesAvailabilityAsync(force, consent);
    };
    AppUpdateRoad::ApplyPendingUpdatesAsyncAction = [](bool consent) -> QCoro::Task<> {
        co_await AppUpdateManagement::Current().ApplyPendingUpdatesAsync(consent);
    };
    // Kept for the life of the process, as the events are.
    static const auto progress = AppUpdateManagement::Progress().Subscribe(
        [](const Core::Updates::StorePackageUpdateStatus& status, bool mandatory) {
            // The pages have their own progress type, so the status is copied field by field and
            // its state passed as a plain int. A field added to the driver's status reaches the
            // pages only when it is copied here too.
            Services::PackageUpdateProgress forwarded;
            forwarded.Status.PackageUpdateState = static_cast<int>(status.PackageUpdateState);
            forwarded.Status.PackageDownloadSizeInBytes = status.PackageDownloadSizeInBytes;
            forwarded.Status.PackageBytesDownloaded = status.PackageBytesDownloaded;
            forwarded.Status.TotalDownloadProgress = status.TotalDownloadProgress;
            forwarded.Mandatory = mandatory;
            AppUpdateRoad::Progress().Raise(forwarded);
        });
    // A local static is initialised once, so running this function again does not subscribe a
    // second time and forward each event twice.
    static const auto abort =
        AppUpdateManagement::Abort().Subscribe([](bool mandatory) { AppUpdateRoad::Abort().Raise(mandatory); });
}

// Mostly stores callbacks for later use. The exception is ConnectUpdateRoad, which subscribes to
// the driver's events at once.
void ConnectHooks() {
    using Services::NavigationService;
    ConnectAboutPageDialogs();
    // Sets only the hook; the core message action itself is installed when the hook is called.
    App::Hooks().InstallShowMessageAction = [] { Helpers::UIHelper::InstallCoreMessageAction(); };
    App::Hooks().CreateThemeService = [](IRootFrame* rootFrame) {
        // The application object is the parent and frees the service, so it must exist before this
        // hook is called. The lambdas below keep the raw pointer and are valid for as long as the
        // service lives.
        auto* theme = new Infrastructure::ThemeService(rootFrame, qApp);
        Shell::StandIns::IsHighContrast = [theme] { return theme->IsHighContrast(); };
        Shell::StandIns::GetBitmapImageAsync = [theme](QString path) { return theme->GetBitmapImageAsync(path); };
        // Set here rather than with the other navigation hooks because it needs the service just
        // made. A second call of CreateThemeService would point all three hooks at the newer
        // service.
        NavigationService::Hooks().RefreshThemeStyle = [theme] { theme->RefreshThemeStyle(); };
    };
    // Passes both flags on unchanged to the same driver method that the update pages use.
    NavigationService::Hooks().CheckUpdatesAvailabilityAsync = [](bool force, bool second) -> QCoro::Task<> {
        co_await Services::AppUpdateManagement::Current().CheckUpdatesAvailabilityAsync(force, second);
    };
    // A daily picture's notification and the daily-source pages open the
    // viewer to browse, tied to no target.
    NavigationService::Hooks().CreatePictureViewModelAsync =
        [](Data::Pictures::PictureType type, std::shared_ptr<Data::Pictures::IPicture> picture) -> QCoro::Task<QVariant> {
        auto create = ViewModels::PictureViewModel::CreatePictureViewModelAsync(
            type, std::move(picture), PictureViewer::PicturePreviewViewType::Browsable,
            Data::Enums::PersonalizationTarget::None);
        // Stored as a QObject pointer and not as the concrete type, so whoever reads the variant
        // must ask for QObject*.
        co_return QVariant::fromValue<QObject*>(co_await std::move(create));
    };
    // Asks at each call, so it can be installed before the theme service exists.
    ViewModels::TargetViewModel::HighContrastStateAction = [] { return Shell::StandIns::HighContrast(); };
    ConnectUpdateRoad();
    Controls::ControlMessages::SetShowMessageWithLinkAction(
        [](const QString& title, const QString& message, const Controls::MessageLink& link) -> QCoro::Task<> {
            // The link's text and address become the message's extra content, and the task ends
            // when ShowMessageAsync does.
            co_await Helpers::UIHelper::ShowMessageAsync(
                title, message, Dialogs::MessageExtraContent::Hyperlink(link.Text, QUrl(link.Uri)));
        });
}
} // namespace

// The table is kept by hand: a new hook must be added here, or its absence goes unreported.
// Converting a function object to bool tells whether it holds a target without calling it.
QStringList UnsetHooks() {
    using Services::NavigationService;
    const std::pair<const char*, bool> hooks[] = {
        {"App.CreateThemeService", bool(App::Hooks().CreateThemeService)},
        {"App.InstallShowMessageAction", bool(App::Hooks().InstallShowMessageAction)},
        {"NavigationService.RefreshThemeStyle", bool(NavigationService::Hooks().RefreshThemeStyle)},
        {"NavigationService.CheckUpdatesAvailabilityAsync",
         bool(NavigationService::Hooks().CheckUpdatesAvailabilityAsync)},
        {"NavigationService.CreatePictureViewModelAsync", bool(NavigationService::Hooks().CreatePictureViewModelAsync)},
        {"ShellStandIns.IsHighContrast", bool(Shell::StandIns::IsHighContrast)},
        {"ShellStandIns.GetBitmapImageAsync", bool(Shell::StandIns::GetBitmapImageAsync)},
        {"TargetViewModel.HighContrastStateAction", bool(ViewModels::TargetViewModel::HighContrastStateAction)},
        {"AboutViewModel.OpenFeedbackDialogAction", bool(ViewModels::AboutViewModel::OpenFeedbackDialogAction)},
        {"AboutViewModel.OpenTroubleshootingDialogAction",
         bool(ViewModels::AboutViewModel::OpenTroubleshootingDialogAction)},
        {"ControlMessages.ShowMessageWithLinkAction", Controls::ControlMessages::HasShowMessageWithLinkAction()},
        {"AppUpdateRoad.IsAvailableAction", bool(Services::AppUpdateRoad::IsAvailableAction)},
        {"AppUpdateRoad.UpdatesFoundAction", bool(Services::AppUpdateRoad::UpdatesFoundAction)},
        {"AppUpdateRoad.CheckUpdatesAvailabilityAsyncAction",
         bool(Services::AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction)},
        {"AppUpdateRoad.ApplyPendingUpdatesAsyncAction", bool(Services::AppUpdateRoad::ApplyPendingUpdatesAsyncAction)},
    };
    QStringList unset;
    // Between RegisterPages and the call of CreateThemeService, the names that can still appear
    // are NavigationService.RefreshThemeStyle, ShellStandIns.IsHighContrast and
    // ShellStandIns.GetBitmapImageAsync.
    for (const auto& [name, installed] : hooks)
        if (!installed) unset << QLatin1String(name);
    return unset;
}

void RegisterPages() {
    // Comes before the registrations, so the hooks are in place by the time the registry knows a
    // page.
    ConnectHooks();
    PageRegistry::Register(PageTypes::NetworkPage, Page("network/NetworkPage.qml"));
    PageRegistry::Register(PageTypes::BackgroundPage, Page("target/BackgroundPage.qml"));
    PageRegistry::Register(PageTypes::LockscreenPage, Page("target/LockscreenPage.qml"));
    PageRegistry::Register(PageTypes::PicturePage, Page("picture/PicturePage.qml"));
    PageRegistry::Register(PageTypes::PictureOverlayPage, Page("overlay/PictureOverlayPage.qml"));
    PageRegistry::Register(PageTypes::BingImagePage, Page("online/BingImagePage.qml"));
    PageRegistry::Register(PageTypes::WinSpotlightImagePage, Page("online/WinSpotlightImagePage.qml"));
    PageRegistry::Register(PageTypes::AboutPage, Page("about/AboutPage.qml"));
    PageRegistry::Register(PageTypes::DonationPage, Page("donation/DonationPage.qml"));
    PageRegistry::Register(PageTypes::AppUpdatePage, Page("update/AppUpdatePage.qml"));
}

} // namespace Quorvel::BrightmereApp::Pages
