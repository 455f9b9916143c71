#include "app/pages/PagesRegistration.h"

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/FeedbackDialog.h"
#include "app/dialogs/FeedbackDialogModel.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/shell/PageRegistry.h"

namespace Quorvel::BrightmereApp::Pages {

namespace {
QUrl Page(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/") + QString::fromLatin1(file));
}
} // namespace

// The about page opens the dialogs of the window: a form already open takes
// the ticket, a shown troubleshooting dialog runs its checks again.
static void ConnectAboutPageDialogs() {
    ViewModels::AboutViewModel::OpenFeedbackDialogAction =
        [](std::optional<Dialogs::TicketItem> ticket) -> QCoro::Task<> {
        if (auto* open = dynamic_cast<Dialogs::FeedbackDialog*>(Dialogs::ContentDialogEx::CurrentDialog())) {
            if (ticket) open->ViewModel()->LoadExistingTicket(ticket);
            co_return;
        }
        co_await Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(std::make_shared<Dialogs::FeedbackDialog>(ticket));
    };
    ViewModels::AboutViewModel::OpenTroubleshootingDialogAction = []() -> QCoro::Task<> {
        Dialogs::TroubleshootingDialog::Open();
        co_return;
    };
}

void RegisterPages() {
    ConnectAboutPageDialogs();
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
