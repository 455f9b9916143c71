#include "platform/Analytics/AnalyticsClient.h"

#include <QCoroTask>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "BuildConfig.h"
#include "platform/Analytics/AnalyticsWorker.h"
#include "platform/Analytics/DeviceInformation.h"
#include "platform/Analytics/IngestionAdapter.h"
#include "platform/Clock.h"
#include "platform/JsonParse.h"
#include "platform/Paths.h"
#include "platform/Storage/NamedLock.h"
#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
constexpr int kMaxLogsPerBatch = 50;

struct State {
    // Start writes secret, install id, queue and lock once, before `started`;
    // the mutex guards them while it does, and the endpoint and country code.
    std::mutex mutex;
    std::atomic<bool> started{false};
    QString secret;
    QString countryCode;
    QString endpoint = QString::fromUtf8(BuildConfig::IngestionEndpoint);
    QUuid installId;
    std::atomic<bool> analyticsOn{false};
    std::atomic<bool> crashesOn{false};
    // Shared with a round under way, so that Stop can close them after it.
    std::shared_ptr<LogQueue> queue;
    std::shared_ptr<Storage::NamedLock> uploadLock;
    IngestionAdapter adapter;

    // Upload rounds: Flush waits until the round it asked for is done.
    std::mutex uploadMutex;
    std::condition_variable uploadDone;
    std::uint64_t requested = 0;
    std::uint64_t completed = 0;
    bool running = false; // an upload loop is on the worker
};

State& S() {
    static State* state = new State(); // lives as long as the worker may use it
    return *state;
}

std::atomic<bool>& Flag(Service service) { return service == Service::Analytics ? S().analyticsOn : S().crashesOn; }

QString Endpoint() {
    std::lock_guard lock(S().mutex);
    return S().endpoint;
}

void FinishRound(std::uint64_t upTo) {
    std::lock_guard lock(S().uploadMutex);
    S().completed = std::max(S().completed, upTo);
    S().uploadDone.notify_all();
}

// One round: sends the queue, oldest first, until it is empty or a request
// fails. Only the process holding the upload lock sends. A round that cannot
// take the lock (its folder gone, the client stopped) leaves the records for
// the next one.
QCoro::Task<> UploadRound() {
    State& s = S();
    std::vector<Service> services;
    if (s.analyticsOn) services.push_back(Service::Analytics);
    if (s.crashesOn) services.push_back(Service::Crashes);
    QUrl url = IngestionAdapter::LogsUrl(Endpoint());
    std::shared_ptr<LogQueue> queue;
    std::shared_ptr<Storage::NamedLock> uploadLock;
    {
        std::lock_guard lock(s.mutex);
        if (!s.started) co_return;
        queue = s.queue;
        uploadLock = s.uploadLock;
    }
    if (services.empty() || url.isEmpty() || !queue || !uploadLock) co_return;
    int hold = -1;
    try {
        hold = uploadLock->TryAcquireHold();
    } catch (const std::exception& e) {
        qCWarning(Logging::Analytics, "The upload lock cannot be taken: %s", e.what());
    }
    if (hold < 0) co_return;
    const HeaderList headers{{"Content-Type", "application/json"},
                             {"App-Secret", s.secret.toUtf8()},
                             {"Install-ID", s.installId.toString(QUuid::WithoutBraces).toUtf8()}};
    try {
        for (;;) {
            auto entries = queue->Oldest(services, kMaxLogsPerBatch);
            if (entries.empty()) break;
            std::vector<Json> logs;
            std::vector<std::int64_t> ids;
            for (const auto& e : entries) {
                ids.push_back(e.id);
                std::optional<Json> log = TryParseJson<Json>(JsonText(e.body));
                if (log && log->is_object()) logs.push_back(std::move(*log));
                else qCWarning(Logging::Analytics, "Dropping an unreadable queued record");
            }
            if (!logs.empty()) co_await s.adapter.SendAsync(url, "POST", headers, LogContainer::Serialize(logs));
            queue->Remove(ids);
        }
    } catch (...) {
        // Kept in the queue for the next round.
    }
    try {
        uploadLock->Release(hold);
    } catch (...) {
        // Closed by Stop meanwhile: the hold went with it.
    }
}

QCoro::Task<> UploadLoop() {
    State& s = S();
    for (;;) {
        std::uint64_t target;
        {
            std::lock_guard lock(s.uploadMutex);
            if (s.completed >= s.requested) {
                s.running = false;
                s.uploadDone.notify_all(); // Stop waits for this
                co_return;
            }
            target = s.requested;
        }
        try {
            co_await UploadRound();
        } catch (...) {
            // A round that failed still ends, or Flush and Stop would wait for ever.
        }
        FinishRound(target);
    }
}

// Asks for an upload round; gives its number, 0 when there is nothing to wait for.
std::uint64_t RequestUpload() {
    State& s = S();
    if (!s.started || IngestionAdapter::LogsUrl(Endpoint()).isEmpty()) return 0;
    std::uint64_t round;
    {
        std::lock_guard lock(s.uploadMutex);
        round = ++s.requested;
    }
    bool posted = AnalyticsWorker::Post([] {
        State& st = S();
        {
            std::lock_guard lock(st.uploadMutex);
            if (st.running) return;
            st.running = true;
        }
        UploadLoop(); // runs on; it ends itself
    });
    if (!posted) FinishRound(round);
    return round;
}

void Enqueue(Service service, const LogRecord& log) {
    log.Validate();
    std::shared_ptr<LogQueue> queue;
    {
        std::lock_guard lock(S().mutex);
        queue = S().queue;
    }
    if (!queue) return;
    queue->Enqueue(service, QByteArray::fromStdString(log.ToJson().dump()));
    RequestUpload();
}

void FillCommon(LogRecord& log) {
    log.Id = QUuid::createUuid();
    log.Timestamp = Clock::Now();
    log.UserId = AnalyticsClient::CurrentUserId();
    log.Device = AnalyticsClient::DeviceInformation();
}
} // namespace

void AnalyticsClient::Start(const QString& appSecret, std::initializer_list<Service> services) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.started) return;
    if (appSecret.trimmed().isEmpty())
        throw ArgumentException(QStringLiteral("The application secret is empty."), QStringLiteral("appSecret"));
    auto queue = std::make_shared<LogQueue>(QueuePath());
    s.installId = queue->InstallId();
    s.queue = std::move(queue);
    s.uploadLock = std::make_shared<Storage::NamedLock>(QStringLiteral("analytics-upload"), 1);
    s.secret = appSecret;
    for (Service service : services) Flag(service) = true;
    s.started = true;
}

void AnalyticsClient::Stop() {
    State& s = S();
    std::shared_ptr<LogQueue> queue;
    std::shared_ptr<Storage::NamedLock> uploadLock;
    {
        std::lock_guard lock(s.mutex);
        if (!s.started) return;
        s.started = false;
        s.analyticsOn = false;
        s.crashesOn = false;
        queue = std::move(s.queue);
        uploadLock = std::move(s.uploadLock);
    }
    // No new round starts now; the one under way ends with its request.
    if (!AnalyticsWorker::IsWorkerThread()) {
        std::unique_lock lock(s.uploadMutex);
        // A worker already stopped (the process is ending) resumes no round.
        if (s.running && AnalyticsWorker::IsRunning()) s.uploadDone.wait(lock, [&] { return !s.running; });
    }
    uploadLock->Close();
}

bool AnalyticsClient::IsStarted() { return S().started; }

void AnalyticsClient::SetCountryCode(const QString& code) {
    std::lock_guard lock(S().mutex);
    S().countryCode = code;
}

void AnalyticsClient::SetEnabled(Service service, bool enabled) {
    if (!S().started) return;
    Flag(service) = enabled;
    if (enabled) RequestUpload(); // what earlier runs left
    else if (S().queue) S().queue->Clear(service);
}

bool AnalyticsClient::IsEnabled(Service service) { return S().started && Flag(service); }

void AnalyticsClient::TrackEvent(const QString& name, const PropertyMap& properties) {
    if (!IsEnabled(Service::Analytics)) return;
    EventLog log;
    FillCommon(log);
    log.Name = name;
    log.Properties = properties;
    Enqueue(Service::Analytics, log);
}

void AnalyticsClient::TrackError(const Exception& exception, const PropertyMap& properties) {
    if (!IsEnabled(Service::Crashes)) return;
    TrackError(BuildErrorRecord(exception), properties);
}

void AnalyticsClient::TrackError(const ErrorRecord& error, const PropertyMap& properties) {
    if (!IsEnabled(Service::Crashes)) return;
    HandledErrorLog log;
    FillCommon(log);
    log.Error = error;
    log.Properties = properties;
    Enqueue(Service::Crashes, log);
}

std::optional<QUuid> AnalyticsClient::InstallId() {
    if (!S().started) return std::nullopt;
    std::lock_guard lock(S().mutex);
    return S().installId;
}

std::optional<QString> AnalyticsClient::CurrentUserId() { return std::nullopt; }

Device AnalyticsClient::DeviceInformation() {
    QString country;
    {
        std::lock_guard lock(S().mutex);
        country = S().countryCode;
    }
    return Analytics::DeviceInformation::Read(country);
}

void AnalyticsClient::Flush() {
    if (AnalyticsWorker::IsWorkerThread()) return;
    std::uint64_t round = RequestUpload();
    if (round == 0) return;
    State& s = S();
    std::unique_lock lock(s.uploadMutex);
    s.uploadDone.wait(lock, [&] { return s.completed >= round; });
}

QString AnalyticsClient::IngestionEndpoint() { return Endpoint(); }

void AnalyticsClient::SetIngestionEndpoint(const QString& endpoint) {
    {
        std::lock_guard lock(S().mutex);
        S().endpoint = endpoint;
    }
    RequestUpload();
}

QString AnalyticsClient::QueuePath() { return Paths::LocalFolder() + QStringLiteral("/analytics.db"); }

} // namespace Quorvel::BrightmereApp::Platform::Analytics
