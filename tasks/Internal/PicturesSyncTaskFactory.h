#pragma once
#include <memory>

#include "tasks/Internal/PicturesSyncBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The daily-picture sync task over the program's settings: one scheduler for
// the archive, one for Windows Spotlight.
std::unique_ptr<PicturesSyncBackgroundTask> MakePicturesSyncTask();

} // namespace Quorvel::BrightmereApp::Tasks::Internal
