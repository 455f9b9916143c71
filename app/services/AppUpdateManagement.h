#pragma once
#include <QCoroTask>
#include <QList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/base/ContentDialogTypes.h"
#include "core/Updates/CheckUpdateResultModel.h"
#include "core/Updates/UpdatesContext.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Services {

// The states of the program's update driver.
enum class AppUpdateState { UpToDate = 0, Checking = 1, PendingUpdates = 2, Updating = 3, Error = 4, Updated = 5 };

// What the user answered to the offer of an update.
enum class AppUpdateConsentResult { Yes = 0, No = 1, Later = 2, SilentLater = 3 };

// Finds the program's package updates, asks the user before installing them
// (or installs them at once when told to) and announces its progress. One
// instance per process (Current()). Without the package store every
// operation answers 0 and leaves the state alone, which is what this
// platform always does; the install road runs against another context only
// where the environment provides one.
class AppUpdateManagement {
public:
    using Updates = QList<Core::Updates::StorePackageUpdate>;

    // What the manager needs from the world around it.
    struct Environment {
        // Whether the platform offers the package store at all.
        std::function<bool()> HasStoreContract;
        // Creates the store access once the contract is there.
        std::function<std::shared_ptr<Core::Updates::IUpdatesContext>()> CreateContext;
        // The maker's verdict on the updates: mandatory, silent, or none.
        std::function<QCoro::Task<std::optional<Core::Updates::CheckUpdateResultModel>>()> CheckMakerVerdictAsync;
        // Opens the update page.
        std::function<void()> OpenUpdatePage;
        // The system's: no store contract.
        static Environment System();
    };

    explicit AppUpdateManagement(Environment environment = Environment::System());

    // The process's manager.
    static AppUpdateManagement& Current();

    bool Initialize();
    bool IsInitialized() const { return isInitialized_; }
    AppUpdateState State() const { return state_.load(); }
    bool HasPendingUpdates() const { return hasPendingUpdates_; }

    // Refuses Checking or Updating while one of those runs; otherwise stores
    // the state and raises StateChange, still inside the lock.
    bool UpdateState(AppUpdateState state);

    QCoro::Task<int> CheckUpdatesAvailabilityAsync(bool force, bool installWithoutAsking);
    // For callers that do not wait: failures are reported, the count dropped.
    void CheckUpdatesAvailability(bool force, bool installWithoutAsking);
    QCoro::Task<int> ApplyPendingUpdatesAsync(bool installWithoutAsking);

    static AppUpdateConsentResult ConvertToConsentResult(Dialogs::ContentDialogResult result);

    // One subscriber list per process; raised on the thread that causes them.
    static Platform::Event<AppUpdateState>& StateChange();
    static Platform::Event<const Core::Updates::StorePackageUpdateStatus&, bool>& Progress();
    static Platform::Event<bool>& Abort();

private:
    QCoro::Task<int> InternalApplyPendingUpdatesAsync(bool force, bool installWithoutAsking);
    QCoro::Task<int> ApplyUpdatesAsync(std::optional<Updates> updates, bool force, bool installWithoutAsking);
    QCoro::Task<int> InstallAsync(Updates updates);
    QCoro::Task<AppUpdateConsentResult> RequestUserConsentAsync(Updates updates, bool force);
    QCoro::Task<int> DownloadAndInstallAllUpdatesAsync(Updates updates);
    QCoro::Task<int> DownloadAndInstallPackageUpdatesAsync(Updates updates);
    void HandleMandatoryPackageError();

    Environment environment_;
    std::mutex lock_;
    std::shared_ptr<Core::Updates::IUpdatesContext> context_;
    bool isInitialized_ = false;
    std::atomic<AppUpdateState> state_{AppUpdateState::UpToDate};
    bool hasPendingUpdates_ = false;
};

} // namespace Quorvel::BrightmereApp::Services
