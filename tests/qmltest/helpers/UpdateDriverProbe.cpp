/*
 * Installs a counting handler as the update road's static check action, and raises progress and
 * abort events from short-lived threads. The destructor empties that action, whichever probe set
 * it last.
 */
#include "tests/qmltest/helpers/UpdateDriverProbe.h"

#include <QPointer>
#include <thread>

#include "app/pages/update/AppUpdateRoad.h"

namespace {
using Quorvel::BrightmereApp::Services::AppUpdateRoad;
using Quorvel::BrightmereApp::Services::PackageUpdateProgress;
} // namespace

UpdateDriverProbe::UpdateDriverProbe(QObject* parent) : QObject(parent) {
    // The lambda holds a QPointer, so a copy that outlives the probe counts nothing instead of
    // touching a destroyed object.
    QPointer<UpdateDriverProbe> self(this);
    AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction = [self](bool force, bool) -> QCoro::Task<> {
        if (force && self) {
            ++self->forcedChecks_;
            Q_EMIT self->forcedChecksChanged();
        }
        co_return;
    };
}

UpdateDriverProbe::~UpdateDriverProbe() { AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction = {}; }

void UpdateDriverProbe::progress(int state, double downloadedBytes, double totalBytes, double total, bool mandatory) {
    PackageUpdateProgress p;
    p.Status.PackageUpdateState = state;
    p.Status.PackageBytesDownloaded = static_cast<std::uint64_t>(downloadedBytes);
    p.Status.PackageDownloadSizeInBytes = static_cast<std::uint64_t>(totalBytes);
    p.Status.TotalDownloadProgress = total;
    p.Mandatory = mandatory;
    // The join makes Raise finish before this returns, so a handler that blocks waiting for the
    // calling thread would deadlock.
    std::thread([p] { AppUpdateRoad::Progress().Raise(p); }).join();
}

void UpdateDriverProbe::abort(bool mandatory) {
    std::thread([mandatory] { AppUpdateRoad::Abort().Raise(mandatory); }).join();
}
