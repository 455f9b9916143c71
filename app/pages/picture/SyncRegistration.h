#pragma once

namespace Quorvel::BrightmereApp::Pages {

// Registers the daily-picture sync task again (both online sources'
// schedulers), started and not awaited, so the next automatic change is
// computed from the new choice.
void StartPicturesSyncRegistration();

} // namespace Quorvel::BrightmereApp::Pages
