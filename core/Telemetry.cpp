/*
 * Gates usage events and failure reports by privacy mode, starts the analytics client on demand
 * and hands each report to the current transmitter. A tracking call checks the mode, raises
 * CustomEventLogged, gathers string properties and sends through its own copy of the transmitter
 * pointer. Flags live in atomics, the source name and transmitter under g_stateLock, and
 * g_initLock admits one initialization at a time. Failures inside usage tracking become exception
 * reports; a failure inside an exception report gets one last attempt in TrackPureException, which
 * swallows its own.
 */
#include "core/Telemetry.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include <QLoggingCategory>

#include "BuildConfig.h"
#include "core/Extensions.h"
#include "core/Http/HttpDownloadException.h"
#include "core/NetworkStatisticsReport.h"
#include "core/Transmitters/AppCenterTransmitter.h"
#include "core/Transmitters/ManualAppCenterTransmitter.h"
#include "platform/Analytics/AnalyticsClient.h"
#include "platform/EnumName.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Core {

// Every failure a process reports also goes to its own log (standard error
// for a run by hand), whatever the privacy choice says about sending it.
Q_LOGGING_CATEGORY(lcReports, "brightmere.core.reports")

using namespace Enums;
using Platform::Analytics::AnalyticsClient;
using Platform::Analytics::Service;
using Transmitters::ITelemetryTransmitter;

// Both delegates are empty until assigned, and calling an empty std::function throws
// std::bad_function_call, so test them before use.
GetSizeDelegate Telemetry::OptimalBingPictureSizeAction;
GetSizeDelegate Telemetry::OptimalWinSpotlightPictureSizeAction;

namespace {
// Starts as Disabled, so nothing is transmitted until SetPrivacyMode chooses another mode.
std::atomic<int> g_privacy{static_cast<int>(PrivacyMode::Disabled)};
std::atomic<int> g_source{static_cast<int>(TelemetrySource::Unknown)};
std::atomic<bool> g_preLaunched{false};
// Set as the last step of a successful Initialize and not cleared afterwards, even if the client
// stops later.
std::atomic<bool> g_initialized{false};
// Latched by an exception during the first initialization: every later Initialize returns at once,
// for the life of the process.
std::atomic<bool> g_failed{false};
// Initialize takes this first and g_stateLock only for short stretches inside it; keep that order,
// or two threads could deadlock.
std::mutex g_initLock;

// Reports read these from any thread while an initialization may write them.
std::mutex g_stateLock;
QString g_sourceName;
std::shared_ptr<ITelemetryTransmitter> g_transmitter;

QString AppSecret() { return QString::fromUtf8(BuildConfig::AppSecret); }

// Returns a copy taken under the lock, so the transmitter stays alive while the caller sends, even
// if Initialize replaces it meanwhile, and the lock is not held during the sending.
std::shared_ptr<ITelemetryTransmitter> Transmitter() {
    std::lock_guard lock(g_stateLock);
    return g_transmitter;
}

// Disabled stops everything, Basic lets only failures through, and the remaining modes let usage
// events through too.
bool ValidatePrivacyPolicy(bool isError) {
    switch (static_cast<PrivacyMode>(g_privacy.load())) {
    case PrivacyMode::Disabled: return false;
    case PrivacyMode::Basic: return isError;
    default: return true;
    }
}

// Lets a report start the client when nobody called Initialize. The source is then Unknown, which
// is not Application, so the manual transmitter is chosen. False means the start failed or there
// is no app secret, and the caller must drop the report.
bool EnsureIntialize() {
    if (!g_initialized) Telemetry::Initialize(TelemetrySource::Unknown, {});
    return g_initialized;
}

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

QString SourceText(TelemetrySource s) { return Platform::EnumKey(s).value_or(QStringLiteral("Unknown")); }

// Switches both services together. The finer rule of Basic, failures but no usage events, is kept
// by ValidatePrivacyPolicy and not here.
void SwitchServices(PrivacyMode mode) {
    bool on = mode != PrivacyMode::Disabled;
    AnalyticsClient::SetEnabled(Service::Analytics, on);
    AnalyticsClient::SetEnabled(Service::Crashes, on);
}

QString GetExceptionName(ExceptionCode code) { return QStringLiteral("Exception_%1").arg(Enums::ToString(code)); }

// A number as "{0}" writes it in the invariant culture: the shortest text that
// reads back the same value, in exponent form below 1E-05 and from 1E+15.
QString FormatMetric(double value) {
    // NaN and infinities must leave first: their text from to_chars has no exponent part, which
    // the split below relies on.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // Without a precision argument to_chars gives the shortest digits that read back equal, so
    // 1234.5 becomes "1.2345e+03": digits 12345, exponent 3. The buffer is ample for any double in
    // this form, hence no check of the result code.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));
    const bool negative = mantissa.front() == '-';
    // Collects the digits without sign and point. Trailing zeros go, but one digit always stays,
    // so zero still prints as "0".
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // The exponent alone picks the form: 1e15 gives "1E+15" and 0.00001 gives "1E-05", while
    // 0.0001, with exponent -4, stays "0.0001".
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        // Pads the exponent to at least two digits; three-digit exponents pass unchanged.
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp.insert(0, "0");
        out += (exponent < 0 ? "E-" : "E+") + exp;
    } else if (exponent >= 0) {
        // The whole part needs exponent + 1 digits, filled up with zeros when there are fewer:
        // 1500 has digits 15 and exponent 3, so two zeros are appended. For 1234.5 the first four
        // digits are whole and the 5 follows the point.
        std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
        whole.append(exponent + 1 - whole.size(), '0');
        out += whole;
        if (digits.size() > static_cast<std::size_t>(exponent + 1)) out += "." + digits.substr(exponent + 1);
    } else {
        // 0.00125 has digits 125 and exponent -3, so two zeros go between the point and the
        // digits.
        out += "0." + std::string(-exponent - 1, '0') + digits;
    }
    return QString::fromStdString(out);
}

void TrackEventInternal(const QString& name, const StringProperties* properties, const Metrics* metrics) {
    if (!EnsureIntialize()) return;
    // Works on a copy, so the caller's map does not receive the metric entries.
    StringProperties all;
    if (properties)
        for (const auto& [key, value] : *properties) all.insert(key, value);
    if (metrics)
        for (const auto& [key, value] : *metrics) {
            // The prefix keeps metrics apart from properties. A property already named
            // "Metric.Size" collides with a metric "Size"; the exception then ends the event and
            // the public method's catch reports it.
            QString metricKey = QStringLiteral("Metric.") + key;
            if (!all.insert(metricKey, FormatMetric(value)))
                throw Platform::ArgumentException(Extensions::DuplicateKeyMessage(metricKey));
        }
    if (auto transmitter = Transmitter()) transmitter->TrackEvent(name, all);
}

// Writes into the given map. In TrackException that is the caller's own map when one was passed,
// so the caller sees these entries afterwards.
void AddReportProperties(StringProperties* props, ExceptionCode code, const QString& scope) {
    using Extensions::AddOrUpdate;
    AddOrUpdate(props, QStringLiteral("Scope"), scope, true);
    AddOrUpdate(props, QStringLiteral("Code"), Enums::ToString(code), true);
    AddOrUpdate(props, QStringLiteral("Source-isPreLaunched"),
                QStringLiteral("%1-%2").arg(SourceText(Telemetry::Source()),
                                            Extensions::BooleanText(Telemetry::IsPreLaunched())),
                true);
    AddOrUpdate(props, QStringLiteral("SourceName"), Telemetry::SourceName(), true);
    AddOrUpdate(props, QStringLiteral("CountryCode"), Platform::Locale::HomeRegionTwoLetter(), true);
}

void AddExceptionData(StringProperties* props, const Platform::Exception& exception) {
    for (const auto& [key, value] : exception.GetData())
        if (!IsBlank(key)) Extensions::AddOrUpdate(props, key, value, true);
}

// A download failure first counts in the network statistics; the report itself
// is left out where it says nothing about the program: no usable internet,
// answers of an access control on the way, or (in a background run) no answer
// at all. True when the report is to be dropped.
bool CountDownloadFailure(const Exceptions::HttpDownloadException& failure) {
    auto status = failure.StatusCode();
    QString statusText = status ? Platform::Http::ToString(*status) : QStringLiteral("Empty");
    QString address = failure.DownloadUri().isEmpty() ? QString() : failure.DownloadUri().toString();
    // Counted before any of the returns below, so dropped reports still appear in the statistics.
    Telemetry::TrackNetworkStatistics(false, statusText, address);
    if (!failure.HasInternetAccess()) return true;
    // With internet access, a 404 is reported and a 407 is dropped. A missing status is dropped
    // only in a background task; elsewhere it is reported.
    if (status) {
        int code = static_cast<int>(*status);
        if (code == 403 || code == 307 || code == 407) return true;
    } else if (Telemetry::Source() == TelemetrySource::BackgroundTask) {
        return true;
    }
    return false;
}

// Last attempt, for a failure met while building or sending another report. It never calls back
// into TrackException, so a transmitter that keeps throwing cannot cause endless recursion. The
// map may already hold entries from the first attempt.
void TrackPureException(const Platform::Exception& exception, ExceptionCode code, const QString& scope,
                        StringProperties* props) {
    try {
        if (!ValidatePrivacyPolicy(true) || !props || !EnsureIntialize()) return;
        AddReportProperties(props, code, scope);
        AddExceptionData(props, exception);
        Telemetry::CustomEventLogged().Raise(TelemetryEventArgs{GetExceptionName(code)});
        if (auto transmitter = Transmitter()) transmitter->TrackError(exception, *props);
    } catch (...) {}
}
} // namespace

void Telemetry::Initialize(TelemetrySource source, const QString& sourceName) {
    // Quick exit without the lock for the common case. Both flags are tested again once the lock
    // is held, because another thread may have finished or failed in between.
    if ((g_initialized && AnalyticsClient::IsStarted()) || g_failed) return;
    std::lock_guard lock(g_initLock);
    if (g_initialized) {
        // A client stopped since (its folders closed) starts again only here,
        // never from a late report.
        if (!AnalyticsClient::IsStarted()) {
            // A failed restart leaves g_failed alone, so a later Initialize may try again. The
            // privacy mode is applied anew after the start.
            try {
                AnalyticsClient::Start(AppSecret(), {Service::Analytics, Service::Crashes});
                SwitchServices(PrivacyMode());
            } catch (...) {}
        }
        // Another initialization finished while this one waited: the window
        // process still gets the client's transmitter.
        if (source == TelemetrySource::BackgroundTask) return;
        // This copy keeps the old transmitter alive after the swap below; without it, the raw
        // pointer taken from it could dangle before Flush and Dispose.
        auto current = Transmitter();
        auto* manual = dynamic_cast<Transmitters::ManualAppCenterTransmitter*>(current.get());
        // Null when the queueing transmitter is already in place, so a second window
        // initialization changes nothing.
        if (!manual) return;
        try {
            {
                // The replacement is installed first, so new reports take it while the old
                // transmitter is flushed and then disposed.
                std::lock_guard state(g_stateLock);
                g_transmitter = std::make_shared<Transmitters::AppCenterTransmitter>();
            }
            manual->Flush();
            manual->Dispose();
        } catch (...) {}
        return;
    }
    if (g_failed) return;
    try {
        const QString secret = AppSecret();
        // Leaves both flags unset: reports are dropped, yet each later call comes through here
        // again.
        if (secret.isEmpty()) return;
        {
            std::lock_guard state(g_stateLock);
            // Stored before the client starts, and kept even if the start then throws.
            g_source = static_cast<int>(source);
            g_sourceName = sourceName;
        }
        AnalyticsClient::SetCountryCode(Platform::Locale::HomeRegionTwoLetter());
        AnalyticsClient::Start(secret, {Service::Analytics, Service::Crashes});
        std::shared_ptr<ITelemetryTransmitter> transmitter;
        if (source == TelemetrySource::Application)
            transmitter = std::make_shared<Transmitters::AppCenterTransmitter>();
        else transmitter = std::make_shared<Transmitters::ManualAppCenterTransmitter>(secret);
        {
            std::lock_guard state(g_stateLock);
            g_transmitter = std::move(transmitter);
        }
        // A SetPrivacyMode call made before g_initialized turns true only stores its mode, so the
        // stored value is applied here.
        SwitchServices(PrivacyMode());
        g_initialized = true;
    } catch (...) {
        // The exception may come after the transmitter was installed, so it is removed to keep
        // later reports from using a half-started client.
        g_failed = true;
        std::lock_guard state(g_stateLock);
        g_transmitter.reset();
    }
}

PrivacyMode Telemetry::PrivacyMode() { return static_cast<Enums::PrivacyMode>(g_privacy.load()); }

void Telemetry::SetPrivacyMode(Enums::PrivacyMode mode) {
    // Stored first, so the gate in this class follows the new mode even when switching the
    // client's services fails.
    g_privacy = static_cast<int>(mode);
    if (!g_initialized) return;
    try {
        SwitchServices(mode);
    } catch (...) {}
}

TelemetrySource Telemetry::Source() { return static_cast<TelemetrySource>(g_source.load()); }

QString Telemetry::SourceName() {
    std::lock_guard lock(g_stateLock);
    return g_sourceName;
}

bool Telemetry::IsPreLaunched() { return g_preLaunched; }
void Telemetry::SetIsPreLaunched(bool value) { g_preLaunched = value; }

Platform::Event<const TelemetryEventArgs&>& Telemetry::CustomEventLogged() {
    // Built on first use, so subscribers may attach during static initialization of other units.
    static Platform::Event<const TelemetryEventArgs&> event;
    return event;
}

void Telemetry::TrackEvent(const QString& name, const StringProperties* properties, const Metrics* metrics) {
    if (!ValidatePrivacyPolicy(false) || IsBlank(name)) return;
    try {
        // Raised before the client is started, so listeners hear of the event even when nothing
        // can be sent.
        CustomEventLogged().Raise(TelemetryEventArgs{name});
        TrackEventInternal(name, properties, metrics);
    } catch (...) {
        TrackException(std::current_exception(), ExceptionCode::TLY001);
    }
}

void Telemetry::TrackException(const Platform::Exception& exception, ExceptionCode code, StringProperties* properties) {
    TrackException(exception, code, QString(), properties);
}

void Telemetry::TrackException(const Platform::Exception& exception, ExceptionCode code, const QString& scope,
                               StringProperties* properties) {
    // Comes before the privacy check, so the log line is written in every mode.
    qCWarning(lcReports).noquote() << Enums::ToString(code) + QLatin1Char(':')
                                   << exception.TypeName() + QLatin1Char(':') << exception.Message();
    if (!ValidatePrivacyPolicy(true) || !EnsureIntialize()) return;
    StringProperties local;
    StringProperties* props = properties ? properties : &local;
    try {
        // Runs before the download check, so a passed map is filled even when the report is then
        // dropped.
        AddReportProperties(props, code, scope);
        if (auto* download = dynamic_cast<const Exceptions::HttpDownloadException*>(&exception))
            if (CountDownloadFailure(*download)) return;
        AddExceptionData(props, exception);
        CustomEventLogged().Raise(TelemetryEventArgs{GetExceptionName(code)});
        if (auto transmitter = Transmitter()) transmitter->TrackError(exception, *props);
    } catch (...) {
        // What gets reported here is the new failure, not the original exception, under the same
        // code and scope.
        if (auto failure = Platform::ToException(std::current_exception()))
            TrackPureException(*failure, code, scope, props);
    }
}

void Telemetry::TrackException(std::exception_ptr error, ExceptionCode code, const QString& scope,
                               StringProperties* properties) {
    // A null pointer is ignored, so callers may pass on std::current_exception() unchecked.
    if (!error) return;
    try {
        if (auto e = Platform::ToException(error)) TrackException(*e, code, scope, properties);
    } catch (...) {}
}

void Telemetry::TrackPageView(const QString& page) {
    if (!ValidatePrivacyPolicy(false) || IsBlank(page)) return;
    try {
        // Unlike in TrackEvent, listeners hear of a page only once the client is running.
        if (!EnsureIntialize()) return;
        CustomEventLogged().Raise(TelemetryEventArgs{QStringLiteral("PageView_") + page});
        // The page travels as a property, so the sent event is called "PageView" for all pages,
        // while listeners get a name such as "PageView_Home".
        StringProperties props{{QStringLiteral("Page"), page}};
        if (auto transmitter = Transmitter()) transmitter->TrackEvent(QStringLiteral("PageView"), props);
    } catch (...) {
        TrackException(std::current_exception(), ExceptionCode::TLY006);
    }
}

void Telemetry::TrackAction(const QString& category, const QString& action) {
    // Dropped only when both parts are blank. "Menu" with "Open" raises "Menu_Open" and sends
    // "UserAction.Menu" with Action set to "Open".
    if (!ValidatePrivacyPolicy(false) || (IsBlank(category) && IsBlank(action))) return;
    try {
        CustomEventLogged().Raise(TelemetryEventArgs{category + QLatin1Char('_') + action});
        StringProperties props{{QStringLiteral("Action"), action}};
        TrackEventInternal(QStringLiteral("UserAction.") + category, &props, nullptr);
    } catch (...) {
        TrackException(std::current_exception(), ExceptionCode::TLY001);
    }
}

void Telemetry::TrackHyperlinkClick(const QString& target) {
    if (!ValidatePrivacyPolicy(false) || IsBlank(target)) return;
    try {
        CustomEventLogged().Raise(TelemetryEventArgs{QStringLiteral("HyperlinkClick_") + target});
        StringProperties props{{QStringLiteral("Target"), target}};
        TrackEventInternal(QStringLiteral("HyperlinkClick"), &props, nullptr);
    } catch (...) {
        TrackException(std::current_exception(), ExceptionCode::TLY002);
    }
}

// Applies no privacy check of its own. CountDownloadFailure calls it inside TrackException's try
// block, so a failure there leads to the last-attempt report.
void Telemetry::TrackNetworkStatistics(bool success, const QString& status, const QString& uri) {
    NetworkStatisticsReport::Track(success, status, uri);
}

void Telemetry::Flush() {
    // Does not start the client: without a transmitter there is nothing to wait for.
    if (auto transmitter = Transmitter()) transmitter->Flush();
}

} // namespace Quorvel::BrightmereApp::Core
