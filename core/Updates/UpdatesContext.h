#pragma once
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Event.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Updates {

// One package update the Store offers.
struct StorePackageUpdate {
    QString PackageFamilyName;
    bool Mandatory = false;
};

enum class StorePackageUpdateState : int {
    Pending = 0,
    Downloading = 1,
    Deploying = 2,
    Completed = 3,
    Canceled = 4,
    OtherError = 5,
    ErrorLowBattery = 6,
    ErrorWiFiRecommended = 7,
    ErrorWiFiRequired = 8,
};

struct StorePackageUpdateStatus {
    QString PackageFamilyName;
    quint64 PackageDownloadSizeInBytes = 0;
    quint64 PackageBytesDownloaded = 0;
    double PackageDownloadProgress = 0.0;
    double TotalDownloadProgress = 0.0;
    StorePackageUpdateState PackageUpdateState = StorePackageUpdateState::Pending;
};

struct StorePackageUpdateResult {
    StorePackageUpdateState OverallState = StorePackageUpdateState::Pending;
    QList<StorePackageUpdateStatus> StorePackageUpdateStatuses;
};

// A running Store download (and install): its progress and its result.
class IStorePackageUpdateOperation {
public:
    virtual ~IStorePackageUpdateOperation() = default;
    virtual Platform::Event<const StorePackageUpdateStatus&>& Progress() = 0;
    virtual QCoro::Task<StorePackageUpdateResult> ResultAsync() = 0;
};
using StorePackageUpdateOperation = std::shared_ptr<IStorePackageUpdateOperation>;

// The program's view of the Store's package updates.
class IUpdatesContext {
public:
    virtual ~IUpdatesContext() = default;
    // None when the Store cannot be asked.
    virtual QCoro::Task<std::optional<QList<StorePackageUpdate>>> GetAppUpdatesAsync() = 0;
    // Null when nothing was started.
    virtual StorePackageUpdateOperation DownloadAppUpdatesAsync(const QList<StorePackageUpdate>& updates) = 0;
    virtual StorePackageUpdateOperation DownloadAndInstallAppUpdatesAsync(const QList<StorePackageUpdate>& updates) = 0;
};

// Linux has no Store: the context is never there, so nothing is listed,
// downloaded or installed, and nothing is reported for it.
class UpdatesContext final : public IUpdatesContext {
public:
    UpdatesContext() = default;

    bool IsSupported() const { return false; }
    bool IsSupportedV4() const { return false; }

    QCoro::Task<std::optional<QList<StorePackageUpdate>>> GetAppUpdatesAsync() override;
    StorePackageUpdateOperation DownloadAppUpdatesAsync(const QList<StorePackageUpdate>& updates) override;
    StorePackageUpdateOperation DownloadAndInstallAppUpdatesAsync(const QList<StorePackageUpdate>& updates) override;

    // Whether a failure of a Store call is worth a report: not for none, nor
    // for the service, network and access codes the Store is known to give.
    static bool IsNeedToTrackException(const Platform::Exception* failure);
};

} // namespace Quorvel::BrightmereApp::Core::Updates
