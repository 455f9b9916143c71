/*
 * Turns the update driver's announcements into the status, progress and abort flags the wizard
 * binds to. The constructor subscribes to three events of AppUpdateRoad; their handlers only hop
 * to the GUI thread, where ApplyProgress or CancelAction does the work. Dispose drops the
 * subscriptions and sets disposed_, which hops already queued check before they touch anything.
 * The commands go the other way: retry starts a new check over the road, cancel leaves through the
 * navigation service.
 */
#include "app/pages/update/AppUpdateViewModel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QThread>

#include "app/App.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/PageHelpers.h"
#include "app/services/NavigationService.h"
#include "core/Helpers/StringHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Resources::LocalizedStrings;
using Services::AppUpdateRoad;
using Services::AppUpdateState;
using Services::PackageUpdateProgress;

namespace {
QString Text(const QString& key) { return LocalizedStrings::Get(QStringLiteral("Resources"), key); }
} // namespace

AppUpdateViewModel::AppUpdateViewModel(QObject* parent) {
    setParent(parent);
    // The three lambdas hold a bare this, so the subscriptions must end before the object does;
    // Dispose sees to that, at the latest from the destructor.
    progress_ = AppUpdateRoad::Progress().Subscribe(
        [this](const PackageUpdateProgress& progress) { AppUpdateManagement_Progress(progress); });
    abort_ = AppUpdateRoad::Abort().Subscribe([this](bool mandatory) { AppUpdateManagement_Abort(mandatory); });
    stateChange_ =
        AppUpdateRoad::StateChange().Subscribe([this](AppUpdateState state) { AppUpdateManagement_StateChange(state); });
}

AppUpdateViewModel::~AppUpdateViewModel() { Dispose(); }

void AppUpdateViewModel::Dispose() {
    // The page may call this before the destructor does; the second call changes nothing.
    if (disposed_) return;
    disposed_ = true;
    progress_.Reset();
    abort_.Reset();
    stateChange_.Reset();
}

QUrl AppUpdateViewModel::AssetSource(const QString& resourcePath) const {
    return AboutViewModel::AssetSource(resourcePath);
}

QUrl AppUpdateViewModel::ChangelogAddress() const { return AboutViewModel::LinkAddress(QStringLiteral("Changelog")); }

void AppUpdateViewModel::OpenChangelog() const {
    // The click is counted even when the address is empty and nothing opens.
    Core::Telemetry::TrackHyperlinkClick(QStringLiteral("AppUpdatesWizardChangelog"));
    if (const QUrl address = ChangelogAddress(); !address.isEmpty()) QDesktopServices::openUrl(address);
}

Infrastructure::RelayCommand* AppUpdateViewModel::RetryCommand() {
    // Made at the first read and kept, because the property is CONSTANT and must give the same
    // pointer each time. The model is its parent and deletes it.
    if (!retryCommand_) retryCommand_ = new Infrastructure::RelayCommand([this]() { RetryAction(); }, this);
    return retryCommand_;
}

Infrastructure::RelayCommand* AppUpdateViewModel::CancelCommand() {
    if (!cancelCommand_) cancelCommand_ = new Infrastructure::RelayCommand([this]() { CancelAction(); }, this);
    return cancelCommand_;
}

void AppUpdateViewModel::Leave(const QString& action) {
    // Recorded before the navigation service is looked up, so the action counts even if there is
    // none and the wizard stays open.
    Core::Telemetry::TrackAction(QStringLiteral("AppUpdateManagement"), action);
    if (auto* navigation = App::NavigationService()) {
        navigation->SetIsBackNavigationEnabled(true);
        navigation->GoBack();
    }
}

// Also run when the state turns to UpToDate, so that exit is counted under the same name.
void AppUpdateViewModel::CancelAction() { Leave(QStringLiteral("ManuallyCancel")); }

void AppUpdateViewModel::RetryAction() {
    Core::Telemetry::TrackAction(QStringLiteral("AppUpdateManagement"), QStringLiteral("ManuallyRetry"));
    // The old failure is cleared before the check starts, so that it cannot wipe what the new run
    // reports. ApplyProgress never sets isAborted_ back to false; this is the place that does.
    SetProperty(isAborted_, false, "isAborted");
    SetProperty(status_, QString(), "status");
    AppUpdateRoad::CheckUpdatesAvailability(true, true);
}

QString AppUpdateViewModel::StatusText(const Services::PackageUpdateStatus& status, bool mandatory) {
    switch (status.PackageUpdateState) {
    case 0: return Text(QStringLiteral("AppUpdatesWizard_PendingState"));
    case 1: {
        // The total chooses the unit and the downloaded amount is then asked for in that same
        // unit, so the two numbers can be compared under the one unit name shown. Formatted alone,
        // a small first part could come out in a smaller unit than the total.
        const auto [total, unit] =
            Core::Helpers::StringHelper::GetFriendlyDisplaySizeValue(status.PackageDownloadSizeInBytes, 2);
        const auto downloaded =
            Core::Helpers::StringHelper::GetFriendlyDisplaySizeValue(status.PackageBytesDownloaded, 2, unit).first;
        return LocalizedStrings::Get(QStringLiteral("Resources"), QStringLiteral("AppUpdatesWizard_DownloadingState"),
                                     {downloaded, total, Text(QStringLiteral("UnitSize_") + unit)});
    }
    case 2: return Text(QStringLiteral("AppUpdatesWizard_DeployingState"));
    case 3: return Text(QStringLiteral("AppUpdatesWizard_CompletedState"));
    case 4:
        // A mandatory update that was canceled reads AppUpdatesWizard_CanceledState_Mandatory, an
        // optional one the key without the suffix.
        return Text(QStringLiteral("AppUpdatesWizard_CanceledState") + (mandatory ? QStringLiteral("_Mandatory") : QString()));
    case 5: return Text(QStringLiteral("AppUpdatesWizard_OtherError"));
    case 6: return Text(QStringLiteral("AppUpdatesWizard_ErrorLowBatteryState"));
    case 7: return Text(QStringLiteral("AppUpdatesWizard_ErrorWiFiRecommendedState"));
    case 8: return Text(QStringLiteral("AppUpdatesWizard_ErrorWiFiRequiredState"));
    default: return Text(QStringLiteral("AppUpdatesWizard_InitState"));
    }
}

void AppUpdateViewModel::ApplyProgress(const PackageUpdateProgress& progress) {
    if (disposed_) return;
    SetProperty(totalDownloadProgress_, progress.Status.TotalDownloadProgress, "totalDownloadProgress");
    SetProperty(status_, StatusText(progress.Status, progress.Mandatory), "status");
    const int state = progress.Status.PackageUpdateState;
    // States 4 to 8 are the canceled and error ones. States 0 to 3 leave the flag as it is: a 1
    // that follows a 4 changes the text but keeps isAborted true.
    if (state >= 4 && state <= 8) SetProperty(isAborted_, true, "isAborted");
}

void AppUpdateViewModel::AppUpdateManagement_Progress(const PackageUpdateProgress& progress) {
    QPointer<AppUpdateViewModel> self(this);
    // The report is copied into the lambda, since the reference may be gone when the GUI thread
    // gets to it. The QPointer turns null if the model is deleted in the meantime.
    Pages::OnGuiThread(this, [self, progress] {
        if (self) self->ApplyProgress(progress);
    });
}

void AppUpdateViewModel::AppUpdateManagement_Abort(bool mandatory) {
    QPointer<AppUpdateViewModel> self(this);
    Pages::OnGuiThread(this, [self, mandatory] {
        if (!self || self->disposed_) return;
        // An abort carries no report, so one is made up with state 4. Its other fields keep their
        // defaults, which also puts the shown download progress back to 0.
        PackageUpdateProgress canceled;
        canceled.Status.PackageUpdateState = 4;
        canceled.Mandatory = mandatory;
        self->ApplyProgress(canceled);
        self->SetProperty(self->isAborted_, true, "isAborted");
        self->SetProperty(self->hasMandatoryUpdates_, mandatory, "hasMandatoryUpdates");
    });
}

void AppUpdateViewModel::AppUpdateManagement_StateChange(AppUpdateState state) {
    if (state != AppUpdateState::UpToDate) return;
    QPointer<AppUpdateViewModel> self(this);
    // Nothing left to install: the wizard closes as Cancel closes it.
    Pages::OnGuiThread(this, [self] {
        // Without the disposed_ check, a hop queued before the wizard was left would go back one
        // page too many.
        if (self && !self->disposed_) self->CancelAction();
    });
}

} // namespace Quorvel::BrightmereApp::ViewModels
