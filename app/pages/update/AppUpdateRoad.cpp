/*
 * Passes the pages' update calls on to std::function actions that a driver installs, so the pages
 * need no link to the driver itself. An action left empty makes its call do nothing. Progress and
 * Abort run the other way: the driver raises them and the pages subscribe.
 */
#include "app/pages/update/AppUpdateRoad.h"

#include "core/Enums/ExceptionCode.h"
#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::Services {

std::function<bool()> AppUpdateRoad::IsAvailableAction;
std::function<bool()> AppUpdateRoad::UpdatesFoundAction;
std::function<QCoro::Task<>(bool, bool)> AppUpdateRoad::CheckUpdatesAvailabilityAsyncAction;
std::function<QCoro::Task<>(bool)> AppUpdateRoad::ApplyPendingUpdatesAsyncAction;

QCoro::Task<> AppUpdateRoad::CheckUpdatesAvailabilityAsync(bool force, bool consent) {
    // Calling an empty std::function would throw, so without a driver the task simply ends.
    if (!CheckUpdatesAvailabilityAsyncAction) co_return;
    auto check = CheckUpdatesAvailabilityAsyncAction(force, consent);
    co_await std::move(check);
}

QCoro::Task<> AppUpdateRoad::ApplyPendingUpdatesAsync(bool consent) {
    if (!ApplyPendingUpdatesAsyncAction) co_return;
    auto apply = ApplyPendingUpdatesAsyncAction(consent);
    co_await std::move(apply);
}

void AppUpdateRoad::CheckUpdatesAvailability(bool force, bool consent) {
    // Nobody awaits this check; a failure goes to FireAndForget under UPD001.
    Core::Threading::FireAndForget(CheckUpdatesAvailabilityAsync(force, consent), Core::Enums::ExceptionCode::UPD001,
                                   QStringLiteral("AppUpdateRoad.Check"));
}

Platform::Event<const PackageUpdateProgress&>& AppUpdateRoad::Progress() {
    // Created at the first call and shared by all callers.
    static Platform::Event<const PackageUpdateProgress&> event;
    return event;
}

Platform::Event<bool>& AppUpdateRoad::Abort() {
    static Platform::Event<bool> event;
    return event;
}

} // namespace Quorvel::BrightmereApp::Services
