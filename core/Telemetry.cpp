#include "core/Telemetry.h"

#include <atomic>
#include <mutex>

#include "core/Extensions.h"
#include "core/NetworkStatisticsReport.h"
#include "platform/Locale.h"

// First cut of the facade: the privacy gate, the report properties and the
// CustomEventLogged event. Reports are not transmitted yet.

namespace Quorvel::BrightmereApp::Core {

using namespace Enums;

GetSizeDelegate Telemetry::OptimalBingPictureSizeAction;
GetSizeDelegate Telemetry::OptimalWinSpotlightPictureSizeAction;

namespace {
std::atomic<int> g_privacy{static_cast<int>(PrivacyMode::Disabled)};
std::atomic<int> g_source{static_cast<int>(TelemetrySource::Unknown)};
std::atomic<bool> g_preLaunched{false};
std::atomic<bool> g_initialized{false};
std::mutex g_lock;
QString g_sourceName;

bool ValidatePrivacyPolicy(bool isError) {
    switch (static_cast<PrivacyMode>(g_privacy.load())) {
    case PrivacyMode::Disabled: return false;
    case PrivacyMode::Basic: return isError;
    default: return true;
    }
}

bool EnsureInitialize() {
    if (!g_initialized) Telemetry::Initialize(TelemetrySource::Unknown, {});
    return g_initialized;
}

QString SourceText(TelemetrySource s) {
    switch (s) {
    case TelemetrySource::Application: return QStringLiteral("Application");
    case TelemetrySource::BackgroundTask: return QStringLiteral("BackgroundTask");
    default: return QStringLiteral("Unknown");
    }
}
} // namespace

void Telemetry::Initialize(TelemetrySource source, const QString& sourceName) {
    if (g_initialized) return;
    std::lock_guard lock(g_lock);
    if (g_initialized) return;
    g_source = static_cast<int>(source);
    g_sourceName = sourceName;
    g_initialized = true;
}

PrivacyMode Telemetry::PrivacyMode() { return static_cast<Enums::PrivacyMode>(g_privacy.load()); }
void Telemetry::SetPrivacyMode(Enums::PrivacyMode mode) { g_privacy = static_cast<int>(mode); }
TelemetrySource Telemetry::Source() { return static_cast<TelemetrySource>(g_source.load()); }
bool Telemetry::IsPreLaunched() { return g_preLaunched; }
void Telemetry::SetIsPreLaunched(bool value) { g_preLaunched = value; }

Platform::Event<const TelemetryEventArgs&>& Telemetry::CustomEventLogged() {
    static Platform::Event<const TelemetryEventArgs&> event;
    return event;
}

void Telemetry::TrackEvent(const QString& name, const StringProperties*, const Metrics*) {
    if (!ValidatePrivacyPolicy(false) || name.trimmed().isEmpty()) return;
    try {
        CustomEventLogged().Raise(TelemetryEventArgs{name});
        EnsureInitialize();
    } catch (...) {
    }
}

void Telemetry::TrackException(const Platform::Exception& exception, ExceptionCode code,
                               StringProperties* properties) {
    TrackException(exception, code, QString(), properties);
}

void Telemetry::TrackException(const Platform::Exception& exception, ExceptionCode code, const QString& scope,
                               StringProperties* properties) {
    if (!ValidatePrivacyPolicy(true)) return;
    try {
        if (!EnsureInitialize()) return;
        StringProperties local;
        StringProperties* props = properties ? properties : &local;
        Extensions::AddOrUpdate(props, QStringLiteral("Scope"), scope, true);
        Extensions::AddOrUpdate(props, QStringLiteral("Code"), Enums::ToString(code), true);
        Extensions::AddOrUpdate(props, QStringLiteral("Source-isPreLaunched"),
                                QStringLiteral("%1-%2").arg(SourceText(Source()),
                                                            IsPreLaunched() ? QStringLiteral("True")
                                                                            : QStringLiteral("False")),
                                true);
        Extensions::AddOrUpdate(props, QStringLiteral("SourceName"), g_sourceName, true);
        Extensions::AddOrUpdate(props, QStringLiteral("CountryCode"), Platform::Locale::HomeRegionTwoLetter(), true);
        for (const auto& [key, value] : exception.GetData())
            if (!key.trimmed().isEmpty()) Extensions::AddOrUpdate(props, key, value, true);
        CustomEventLogged().Raise(TelemetryEventArgs{QStringLiteral("Exception_%1").arg(Enums::ToString(code))});
    } catch (...) {
    }
}

void Telemetry::TrackException(std::exception_ptr error, ExceptionCode code, const QString& scope,
                               StringProperties* properties) {
    auto e = Platform::ToException(error);
    if (e) TrackException(*e, code, scope, properties);
}

void Telemetry::TrackPageView(const QString&) {}
void Telemetry::TrackAction(const QString&, const QString&) {}
void Telemetry::TrackHyperlinkClick(const QString&) {}
void Telemetry::TrackNetworkStatistics(bool success, const QString& status, const QString& uri) {
    NetworkStatisticsReport::Track(success, status, uri);
}
void Telemetry::Flush() {}

} // namespace Quorvel::BrightmereApp::Core
