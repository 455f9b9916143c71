#pragma once
#include <QSizeF>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/Enums/ExceptionCode.h"
#include "core/Enums/TelemetryEnums.h"
#include "core/Transmitters/ITelemetryTransmitter.h"
#include "platform/Event.h"
#include "platform/Exception.h"
#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core {

struct TelemetryEventArgs {
    QString Name;
};

using GetSizeDelegate = std::function<QSizeF()>;
using StringProperties = Platform::OrderedMap<QString, QString>;
using Metrics = Platform::OrderedMap<QString, double>;

// The one door for usage events and failure reports, under the privacy mode.
// No operation lets a failure of its own reach the caller, but Flush and
// TrackNetworkStatistics. The window process (source Application) hands its
// reports to the analytics client's queue; every other process sends each one
// at once and Flush waits for them, which is safe on any thread: the sending
// runs on the analytics client's own thread.
class Telemetry {
public:
    static void Initialize(Enums::TelemetrySource source, const QString& sourceName);

    static Enums::PrivacyMode PrivacyMode();
    static void SetPrivacyMode(Enums::PrivacyMode mode);
    static Enums::TelemetrySource Source();
    // The task type name in background processes, empty in the window process.
    static QString SourceName();
    static bool IsPreLaunched();
    static void SetIsPreLaunched(bool value);

    static void TrackEvent(const QString& name, const StringProperties* properties = nullptr,
                           const Metrics* metrics = nullptr);
    static void TrackException(const Platform::Exception& exception, Enums::ExceptionCode code,
                               StringProperties* properties = nullptr);
    static void TrackException(const Platform::Exception& exception, Enums::ExceptionCode code, const QString& scope,
                               StringProperties* properties = nullptr);
    // For a caught failure of any type (catch (...) sites).
    static void TrackException(std::exception_ptr error, Enums::ExceptionCode code, const QString& scope = {},
                               StringProperties* properties = nullptr);
    static void TrackPageView(const QString& page);
    static void TrackAction(const QString& category, const QString& action);
    static void TrackHyperlinkClick(const QString& target);
    static void TrackNetworkStatistics(bool success, const QString& status, const QString& uri);
    static void Flush();

    static Platform::Event<const TelemetryEventArgs&>& CustomEventLogged();

    static GetSizeDelegate OptimalBingPictureSizeAction;
    static GetSizeDelegate OptimalWinSpotlightPictureSizeAction;
};

} // namespace Quorvel::BrightmereApp::Core
