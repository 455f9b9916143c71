/*
 * Runs the process-wide set-up under a single once-flag; callers that arrive during it wait for
 * its end, and later ones return at once.
 */
#include "tasks/Internal/ProcessStartup.h"

#include <atomic>
#include <mutex>

#include "core/Telemetry.h"
#include "data/Settings.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "tasks/Startup.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

namespace {
std::once_flag g_once;
std::atomic<bool> g_done{false};
} // namespace

void ProcessStartup::RunOnce(const QString& taskClassName) {
    std::call_once(g_once, [&] {
        auto* general = Data::Settings::GeneralSettingsContainer();
        general->InitializePrivacy();
        // The privacy mode is handed over before reporting is initialized, so reporting does not
        // start without it.
        Core::Telemetry::SetPrivacyMode(general->PrivacyMode());
        Core::Telemetry::Initialize(Core::Enums::TelemetrySource::BackgroundTask, taskClassName);
        Tasks::Startup::Initialize();
        Data::Startup::Initialize();
        Imaging::Startup::Initialize();
        // Set last, so IsDone stays false while a step is running or after one has thrown.
        g_done = true;
    });
}

bool ProcessStartup::IsDone() { return g_done; }

} // namespace Quorvel::BrightmereApp::Tasks::Internal
