#include "core/Transmitters/ManualAppCenterTransmitter.h"

#include <QCoroTask>
#include <QUuid>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Analytics/AnalyticsClient.h"
#include "platform/Analytics/AnalyticsWorker.h"
#include "platform/Analytics/IngestionAdapter.h"
#include "platform/Clock.h"

namespace Quorvel::BrightmereApp::Core::Transmitters {

using namespace Platform::Analytics;
using LogPtr = std::shared_ptr<LogRecord>;

struct ManualAppCenterTransmitter::State {
    QString secret;
    std::shared_ptr<IngestionAdapter> adapter = std::make_shared<IngestionAdapter>();
    std::atomic<bool> disposed{false};

    // Under SharedLock().
    bool initialized = false;
    QUuid installId;
    std::optional<Device> device;
    std::vector<LogPtr> pending;

    // The requests started and not ended, and the end of the initialization.
    std::mutex sendMutex;
    std::condition_variable changed;
    int inFlight = 0;
    bool initEnded = false;
    bool initFailed = false;
};

namespace {
using State = ManualAppCenterTransmitter::State;

// One lock for every instance: the queue-or-send decision and the end of an
// initialization never overlap.
std::mutex& SharedLock() {
    static std::mutex lock;
    return lock;
}

// The fall-back: the client's own calls, which queue the record.
void GiveToClient(const LogRecord& log) {
    try {
        if (auto* event = dynamic_cast<const EventLog*>(&log))
            AnalyticsClient::TrackEvent(event->Name, event->Properties);
        else if (auto* error = dynamic_cast<const HandledErrorLog*>(&log); error && error->Error)
            AnalyticsClient::TrackError(*error->Error, error->Properties);
    } catch (...) {}
}

void RequestEnded(const std::shared_ptr<State>& st) {
    std::lock_guard lock(st->sendMutex);
    --st->inFlight;
    st->changed.notify_all();
}

QCoro::Task<> Request(std::shared_ptr<State> st, LogPtr log, QUuid installId) {
    bool sent = false;
    try {
        log->Validate();
        QUrl url = IngestionAdapter::LogsUrl(AnalyticsClient::IngestionEndpoint());
        if (url.isEmpty()) throw IngestionException(QStringLiteral("No ingestion endpoint."), 0);
        const HeaderList headers{{"Content-Type", "application/json"},
                                 {"App-Secret", st->secret.toUtf8()},
                                 {"Install-ID", installId.toString(QUuid::WithoutBraces).toUtf8()}};
        // Named, not built inside co_await: GCC 12 destroys such temporaries twice.
        QByteArray method("POST");
        QByteArray body = LogContainer::Serialize(*log);
        QByteArray answer = co_await st->adapter->SendAsync(url, std::move(method), headers, std::move(body));
        Q_UNUSED(answer);
        sent = true;
    } catch (...) {}
    if (!sent) GiveToClient(*log);
    RequestEnded(st);
}

// Under SharedLock().
void Send(const std::shared_ptr<State>& st, LogPtr log) {
    {
        std::lock_guard lock(st->sendMutex);
        ++st->inFlight;
    }
    QUuid installId = st->installId;
    bool posted = AnalyticsWorker::Post([st, log, installId] { Request(st, log, installId); });
    if (!posted) {
        GiveToClient(*log);
        RequestEnded(st);
    }
}

void QueueOrSend(const std::shared_ptr<State>& st, LogPtr log) {
    if (st->disposed) {
        GiveToClient(*log);
        return;
    }
    std::lock_guard lock(SharedLock());
    if (!st->initialized) {
        st->pending.push_back(std::move(log));
        return;
    }
    log->Device = st->device;
    Send(st, std::move(log));
}

void Initialize(const std::shared_ptr<State>& st) {
    bool failed = false;
    try {
        QUuid installId = AnalyticsClient::InstallId().value_or(QUuid());
        Device device = AnalyticsClient::DeviceInformation();
        std::lock_guard lock(SharedLock());
        st->installId = installId;
        st->device = device;
        st->initialized = true;
        for (auto& log : st->pending) {
            log->Device = device;
            Send(st, log);
        }
        st->pending.clear();
    } catch (...) {
        failed = true; // the records stay pending; Flush hands them to the client
    }
    std::lock_guard lock(st->sendMutex);
    st->initEnded = true;
    st->initFailed = failed;
    st->changed.notify_all();
}

void FillCommon(LogRecord& log, const Properties& properties) {
    log.Id = QUuid::createUuid();
    log.UserId = AnalyticsClient::CurrentUserId();
    log.Properties = properties;
}
} // namespace

ManualAppCenterTransmitter::ManualAppCenterTransmitter(QString appSecret) : state_(std::make_shared<State>()) {
    state_->secret = std::move(appSecret);
    auto st = state_;
    if (!AnalyticsWorker::Post([st] { Initialize(st); })) {
        std::lock_guard lock(st->sendMutex);
        st->initEnded = true;
        st->initFailed = true;
    }
}

ManualAppCenterTransmitter::~ManualAppCenterTransmitter() { Dispose(); }

void ManualAppCenterTransmitter::Dispose() {
    if (state_->disposed.exchange(true)) return;
    state_->adapter->Dispose();
}

void ManualAppCenterTransmitter::TrackEvent(const QString& name, const Properties& properties) {
    auto log = std::make_shared<EventLog>();
    FillCommon(*log, properties);
    log->Name = name;
    log->Timestamp = Platform::Clock::Now();
    QueueOrSend(state_, std::move(log));
}

void ManualAppCenterTransmitter::TrackError(const Platform::Exception& exception, const Properties& properties) {
    auto log = std::make_shared<HandledErrorLog>();
    FillCommon(*log, properties);
    log->Error = BuildErrorRecord(exception);
    QueueOrSend(state_, std::move(log));
}

void ManualAppCenterTransmitter::Flush() {
    // The requests end on the client's thread: never wait on it from there.
    if (AnalyticsWorker::IsWorkerThread()) return;
    auto& st = *state_;
    bool initFailed;
    {
        std::unique_lock lock(st.sendMutex);
        st.changed.wait(lock, [&] { return st.initEnded; });
        initFailed = st.initFailed;
    }
    std::vector<LogPtr> stranded;
    if (initFailed) {
        std::lock_guard shared(SharedLock());
        stranded.swap(st.pending);
    }
    // Records that could not go out directly are kept by the client instead.
    for (const auto& log : stranded) GiveToClient(*log);
    {
        std::unique_lock lock(st.sendMutex);
        st.changed.wait(lock, [&] { return st.inFlight == 0; });
    }
    AnalyticsClient::Flush();
}

} // namespace Quorvel::BrightmereApp::Core::Transmitters
