/*
 * Takes store updates from the check through consent to installation, with state_ as the shared
 * record of where the run stands. A check claims Checking and an apply claims Updating;
 * UpdateState refuses either claim while one is held, so runs do not overlap. Both then go through
 * InternalApplyPendingUpdatesAsync, which fetches the list and passes it to ApplyUpdatesAsync and,
 * if agreed, InstallAsync. Each path from there must end in a state that is not busy, or later
 * runs would be refused.
 */
#include "app/services/AppUpdateManagement.h"

#include "app/services/CurrentApp.h"
#include "app/dialogs/UIHelper.h"
#include "app/services/NavigationService.h"
#include "app/services/AppUpdateStateFeed.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "core/Updates/UpdatesHelper.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Services {

namespace {

using Core::Updates::StorePackageUpdateState;
using Core::Updates::UpdatesContext;

QString Text(const QString& key) { return Core::Resources::LocalizedStrings::Get(key); }

QString ConsentName(AppUpdateConsentResult consent) {
    switch (consent) {
    case AppUpdateConsentResult::Yes: return QStringLiteral("Yes");
    case AppUpdateConsentResult::No: return QStringLiteral("No");
    case AppUpdateConsentResult::Later: return QStringLiteral("Later");
    case AppUpdateConsentResult::SilentLater: return QStringLiteral("SilentLater");
    }
    // A value outside the four names is still recorded, as its number.
    return QString::number(static_cast<int>(consent));
}

// Reports a failure of the store road unless it is one the store is known to give.
void Report(std::exception_ptr failure, Core::Enums::ExceptionCode code) {
    // Stays true for anything that is not a Platform::Exception; only those are put to
    // IsNeedToTrackException.
    bool track = true;
    try {
        // Rethrowing is the only way to see the type behind an exception_ptr; the pointer stays
        // valid for TrackException below.
        std::rethrow_exception(failure);
    } catch (const Platform::Exception& e) {
        track = UpdatesContext::IsNeedToTrackException(&e);
    } catch (...) {
    }
    if (track) Core::Telemetry::TrackException(failure, code);
}

void SetDismissal(int days) {
    // With 7, unforced checks return 0 for the next seven days; a forced check does not look at
    // this date.
    Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(Platform::Clock::Now().addDays(days));
}

} // namespace

AppUpdateManagement::Environment AppUpdateManagement::Environment::System() {
    Environment environment;
    // While this answers false, Initialize gives false and the public check and apply calls return
    // 0 without touching the state.
    environment.HasStoreContract = [] { return false; };
    environment.CreateContext = [] { return std::make_shared<UpdatesContext>(); };
    environment.CheckMakerVerdictAsync = [] { return Core::Updates::UpdatesHelper::CheckUpdatesAvailabilityAsync(); };
    environment.OpenUpdatePage = [] {
        if (auto* navigation = CurrentApp::Navigation())
            navigation->Navigate(PageTypes::AppUpdatePage, QVariant(), NavigationLevel::Root);
    };
    return environment;
}

AppUpdateManagement::AppUpdateManagement(Environment environment) : environment_(std::move(environment)) {}

AppUpdateManagement& AppUpdateManagement::Current() {
    static AppUpdateManagement manager;
    return manager;
}

Platform::Event<AppUpdateState>& AppUpdateManagement::StateChange() { return AppUpdateStateFeed::StateChange(); }

Platform::Event<const Core::Updates::StorePackageUpdateStatus&, bool>& AppUpdateManagement::Progress() {
    // One event for all managers, so the progress lambda can raise it without holding a pointer to
    // its manager.
    static Platform::Event<const Core::Updates::StorePackageUpdateStatus&, bool> event;
    return event;
}

Platform::Event<bool>& AppUpdateManagement::Abort() {
    static Platform::Event<bool> event;
    return event;
}

bool AppUpdateManagement::Initialize() {
    std::lock_guard lock(lock_);
    if (isInitialized_) return context_ != nullptr;
    // A missing contract is not remembered, so the next call asks again. A null context is:
    // isInitialized_ is set below and later calls return false without another try.
    if (!environment_.HasStoreContract || !environment_.HasStoreContract()) return false;
    context_ = environment_.CreateContext ? environment_.CreateContext() : nullptr;
    isInitialized_ = true;
    return context_ != nullptr;
}

bool AppUpdateManagement::UpdateState(AppUpdateState state) {
    std::lock_guard lock(lock_);
    const AppUpdateState current = state_.load();
    // While Updating, a request for Checking or Updating gets false and changes nothing. The other
    // states are accepted at any time, and that is how a run gives up its claim.
    const bool busy = current == AppUpdateState::Checking || current == AppUpdateState::Updating;
    if (busy && (state == AppUpdateState::Checking || state == AppUpdateState::Updating)) return false;
    state_.store(state);
    // The listeners run inside the lock, so they see the changes in order.
    AppUpdateStateFeed::Publish(state);
    return true;
}

QCoro::Task<int> AppUpdateManagement::CheckUpdatesAvailabilityAsync(bool force, bool installWithoutAsking) {
    if (!Initialize()) co_return 0;
    // The dismissal is looked at before Checking is claimed; returning after the claim would leave
    // the state busy and block later runs. An invalid date means no dismissal is set.
    if (!force) {
        const QDateTime dismissedTo = Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo();
        if (dismissedTo.isValid() && Platform::Clock::Now() < dismissedTo) co_return 0;
    }
    if (!UpdateState(AppUpdateState::Checking)) co_return 0;
    co_return co_await InternalApplyPendingUpdatesAsync(force, installWithoutAsking);
}

void AppUpdateManagement::CheckUpdatesAvailability(bool force, bool installWithoutAsking) {
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine's frame while captures would die with the temporary lambda. The
    // manager itself must outlive the check.
    Core::Threading::FireAndForget(
        [](AppUpdateManagement* self, bool f, bool i) -> QCoro::Task<> {
            co_await self->CheckUpdatesAvailabilityAsync(f, i);
        }(this, force, installWithoutAsking),
        Core::Enums::ExceptionCode::UPD008, QStringLiteral("AppUpdateManagement"));
}

QCoro::Task<int> AppUpdateManagement::ApplyPendingUpdatesAsync(bool installWithoutAsking) {
    if (!Initialize()) co_return 0;
    // When another run holds the state, the answer is only 1 or 0, from what the last finished run
    // left, and not a count of updates.
    if (!UpdateState(AppUpdateState::Updating)) co_return hasPendingUpdates_ ? 1 : 0;
    co_return co_await InternalApplyPendingUpdatesAsync(true, installWithoutAsking);
}

// The result counts updates that failed to install or were put off. 0 also stands for a failed
// check, so callers cannot tell the two apart by the number.
QCoro::Task<int> AppUpdateManagement::InternalApplyPendingUpdatesAsync(bool force, bool installWithoutAsking) {
    std::exception_ptr failure;
    try {
        auto updates = co_await context_->GetAppUpdatesAsync();
        // The store could not be asked: that is a failed check, not "no updates".
        if (!updates) throw Platform::InvalidOperationException(QStringLiteral("The store gave no list of updates."));
        const int count = co_await ApplyUpdatesAsync(std::move(updates), force, installWithoutAsking);
        // Written only when the run gets through; after an exception the earlier value stays.
        hasPendingUpdates_ = count > 0;
        co_return count;
    } catch (...) {
        failure = std::current_exception();
    }
    Report(failure, Core::Enums::ExceptionCode::UPD008);
    // Nothing is left to install: the update page leaves on this state, so a
    // failed check never keeps the user in it.
    UpdateState(AppUpdateState::UpToDate);
    co_return 0;
}

// With two updates on offer, Later returns 2 and is quiet for seven days, No returns 2 and is
// quiet for one, and SilentLater returns 0 and is quiet for one. Yes returns the number of failed
// installations.
QCoro::Task<int> AppUpdateManagement::ApplyUpdatesAsync(std::optional<Updates> updates, bool force,
                                                        bool installWithoutAsking) {
    if (!updates || updates->isEmpty()) {
        UpdateState(AppUpdateState::UpToDate);
        co_return 0;
    }
    if (installWithoutAsking) co_return co_await InstallAsync(*updates);

    const AppUpdateConsentResult consent = co_await RequestUserConsentAsync(*updates, force);
    switch (consent) {
    case AppUpdateConsentResult::Yes:
        // The page is asked for before the installation starts, since it shows only the progress
        // raised while it is subscribed. An installation without asking does not open it.
        if (environment_.OpenUpdatePage) environment_.OpenUpdatePage();
        co_return co_await InstallAsync(*updates);
    case AppUpdateConsentResult::Later:
        SetDismissal(7);
        UpdateState(AppUpdateState::PendingUpdates);
        co_return static_cast<int>(updates->size());
    case AppUpdateConsentResult::SilentLater:
        SetDismissal(1);
        UpdateState(AppUpdateState::UpToDate);
        co_return 0;
    case AppUpdateConsentResult::No:
    default:
        SetDismissal(1);
        UpdateState(AppUpdateState::PendingUpdates);
        co_return static_cast<int>(updates->size());
    }
}

QCoro::Task<int> AppUpdateManagement::InstallAsync(Updates updates) {
    // Refused after a check (Checking) and through ApplyPendingUpdatesAsync
    // (Updating already): the state goes straight on to Error or Updated.
    UpdateState(AppUpdateState::Updating);
    const int failures = co_await DownloadAndInstallAllUpdatesAsync(std::move(updates));
    UpdateState(failures > 0 ? AppUpdateState::Error : AppUpdateState::Updated);
    co_return failures;
}

// Whatever is neither the primary nor the secondary button counts as Later, so no unclear answer
// starts an installation.
AppUpdateConsentResult AppUpdateManagement::ConvertToConsentResult(Dialogs::ContentDialogResult result) {
    switch (result) {
    case Dialogs::ContentDialogResult::Primary: return AppUpdateConsentResult::Yes;
    case Dialogs::ContentDialogResult::Secondary: return AppUpdateConsentResult::No;
    default: return AppUpdateConsentResult::Later;
    }
}

QCoro::Task<AppUpdateConsentResult> AppUpdateManagement::RequestUserConsentAsync(Updates updates, bool force) {
    if (updates.isEmpty() || !Initialize()) co_return AppUpdateConsentResult::SilentLater;

    std::optional<Core::Updates::CheckUpdateResultModel> verdict;
    if (environment_.CheckMakerVerdictAsync) verdict = co_await environment_.CheckMakerVerdictAsync();

    int mandatory = 0;
    // Updates count as mandatory here only if the verdict says so as well; with no verdict, the
    // optional question is asked whatever their own flags are.
    if (verdict && verdict->IsMandatory)
        for (const auto& update : updates)
            if (update.Mandatory) ++mandatory;
    // A silent verdict skips the dialog for a single update in an unforced check. Two updates, or
    // a check the user forced, are still asked about.
    if (verdict && verdict->IsSilent && updates.size() == 1 && !force) co_return AppUpdateConsentResult::SilentLater;

    const auto changelog = Dialogs::MessageExtraContent::Hyperlink(
        Text(QStringLiteral("AppUpdateManagement_ChangelogHyperlink_Title")),
        QUrl(Text(QStringLiteral("AppUpdateManagement_ChangelogHyperlink_NavigateUri"))),
        QStringLiteral("AppUpdateManagement_Changelog"));
    // The word becomes part of the text keys: two updates, one of them mandatory, give
    // AppUpdateManagement_MandatoryUpdatesAvailableTitle.
    const QString word = updates.size() > 1 ? QStringLiteral("Updates") : QStringLiteral("Update");

    Dialogs::ContentDialogResult pressed;
    if (mandatory == 0) {
        pressed = co_await Helpers::UIHelper::ShowMessageAsync(
            Text(QStringLiteral("AppUpdateManagement_") + word + QStringLiteral("AvailableTitle")),
            Text(QStringLiteral("AppUpdateManagement_") + word + QStringLiteral("AvailableContent")),
            Text(QStringLiteral("AppUpdateManagement_YesButton")), Text(QStringLiteral("AppUpdateManagement_NoButton")),
            Text(QStringLiteral("AppUpdateManagement_LaterButton")), std::nullopt, changelog);
    } else {
        pressed = co_await Helpers::UIHelper::ShowMessageAsync(
            Text(QStringLiteral("AppUpdateManagement_Mandatory") + word + QStringLiteral("AvailableTitle")),
            Text(QStringLiteral("AppUpdateManagement_Mandatory") + word + QStringLiteral("AvailableContent")),
            Text(QStringLiteral("AppUpdateManagement_OKButton")), changelog);
    }
    const AppUpdateConsentResult consent = ConvertToConsentResult(pressed);
    // Records the button and not the outcome: a mandatory dialog closed without OK is counted as
    // MandatoryUpdate_Later.
    Core::Telemetry::TrackAction(QStringLiteral("AppUpdateManagement"),
                                 QStringLiteral("%1%2_%3")
                                     .arg(mandatory > 0 ? QStringLiteral("Mandatory") : QStringLiteral("Optional"),
                                          word, ConsentName(consent)));
    // The mandatory dialog only informs; however it is closed, the installation goes ahead.
    co_return mandatory > 0 ? AppUpdateConsentResult::Yes : consent;
}

QCoro::Task<int> AppUpdateManagement::DownloadAndInstallAllUpdatesAsync(Updates updates) {
    if (updates.isEmpty()) co_return 0;
    co_return co_await DownloadAndInstallPackageUpdatesAsync(std::move(updates));
}

QCoro::Task<int> AppUpdateManagement::DownloadAndInstallPackageUpdatesAsync(Updates updates) {
    // Without a context nothing can be installed, so all the updates count as failed. An empty
    // list gives 0.
    if (updates.isEmpty() || !Initialize()) co_return static_cast<int>(updates.size());
    bool anyMandatory = false;
    // Goes out with each progress report. It looks at the updates' own flags alone, without the
    // verdict used for the question.
    for (const auto& update : updates) anyMandatory = anyMandatory || update.Mandatory;

    std::exception_ptr failure;
    try {
        auto operation = context_->DownloadAndInstallAppUpdatesAsync(updates);
        // No operation means nothing was started: again all count as failed, with no exception to
        // report.
        if (!operation) co_return static_cast<int>(updates.size());
        // Subscribed before the result is awaited, and kept in a local across the await, so that
        // reports arriving during the installation are passed on.
        auto progress = operation->Progress().Subscribe(
            [anyMandatory](const Core::Updates::StorePackageUpdateStatus& status) {
                Progress().Raise(status, anyMandatory);
            });
        const auto result = co_await operation->ResultAsync();
        // An overall Completed settles it; the single statuses are not read then.
        if (result.OverallState == StorePackageUpdateState::Completed) co_return 0;

        int failed = 0;
        bool mandatoryFailed = false;
        // With statuses Completed, Canceled and OtherError, failed ends at 2. A failed package is
        // matched to its update by family name to learn whether it was mandatory.
        for (const auto& status : result.StorePackageUpdateStatuses) {
            if (status.PackageUpdateState == StorePackageUpdateState::Completed) continue;
            ++failed;
            for (const auto& update : updates)
                if (update.Mandatory && update.PackageFamilyName == status.PackageFamilyName) mandatoryFailed = true;
        }
        // Raised after the loop, so several failed mandatory packages give one abort.
        if (mandatoryFailed) HandleMandatoryPackageError();
        co_return failed;
    } catch (...) {
        failure = std::current_exception();
    }
    Report(failure, Core::Enums::ExceptionCode::UPD009);
    // An exception leaves it unknown which packages got through, so the whole list counts as
    // failed. No abort is raised on this path.
    co_return static_cast<int>(updates.size());
}

void AppUpdateManagement::HandleMandatoryPackageError() {
    if (!Initialize()) return;
    Core::Telemetry::TrackAction(QStringLiteral("AppUpdateManagement"), QStringLiteral("MandatoryUpdate_Failed"));
    Abort().Raise(true);
}

} // namespace Quorvel::BrightmereApp::Services
