/*
 * Wires the picture sync task to two freshly made schedulers, which the task then owns; the Bing
 * one goes first and the Windows Spotlight one second.
 */
#include "tasks/Internal/PicturesSyncTaskFactory.h"

#include "tasks/schedulers/PictureUpdateScheduler.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

std::unique_ptr<PicturesSyncBackgroundTask> MakePicturesSyncTask() {
    return std::make_unique<PicturesSyncBackgroundTask>(
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::Bing),
        std::make_unique<Schedulers::PictureUpdateScheduler>(Data::Pictures::PictureType::WindowsSpotlight));
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
