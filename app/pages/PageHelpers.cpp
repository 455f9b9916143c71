/*
 * Starts the registration of the daily-picture sync and makes the command that opens system
 * settings pages.
 */
#include "app/pages/PageHelpers.h"

#include <memory>

#include "app/mvvm/RelayCommand.h"
#include "app/services/NavigationService.h"
#include "core/Threading/FireAndForget.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Pages {

void StartDailySyncRegistration(const QString& scope) {
    using Data::Pictures::PictureType;
    // One task covers both daily sources, each with its own scheduler.
    auto task = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>(
        std::make_unique<Tasks::Schedulers::PictureUpdateScheduler>(PictureType::Bing),
        std::make_unique<Tasks::Schedulers::PictureUpdateScheduler>(PictureType::WindowsSpotlight));
    // The local pointer ends with this function while InitializeAsync may still be suspended, so
    // the shared task object is handed over as well.
    Core::Threading::FireAndForget(task->InitializeAsync(), Core::Enums::ExceptionCode::BTB001, scope, {}, task);
}

Infrastructure::RelayCommand* NewOpenSystemSettingCommand(QObject* owner) {
    // The empty test leaves the rows enabled for every key.
    return new Infrastructure::RelayCommand(
        [](const QVariant& key) { Services::NavigationService::OpenSystemSetting(key); }, {}, owner);
}

} // namespace Quorvel::BrightmereApp::Pages
