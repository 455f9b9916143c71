/*
 * Opens the local and the roaming settings store together on first use, keeps them in one shared
 * object, and tells the program's processes when data changed. Incidents go through Report, which
 * queues them while no handler is set or the calling thread is opening the stores. A change
 * travels two ways from SignalDataChanged: through the event queue to this process and over the
 * session bus to the others. The relay is made on demand, needs a QCoreApplication, and also polls
 * the roaming store when its files change. Version changes and clearing share one named lock.
 */
#include "platform/AppData/ApplicationData.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/AppData/DataChangedRelay.h"
#include "platform/Paths.h"
#include "platform/Storage/NamedLock.h"
#include "platform/System/ProgramProcesses.h"
#include "platform/Threading/RunBlocking.h"
#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

namespace {

std::mutex currentMutex;
std::unique_ptr<ApplicationData> current;

// Guards the handler and the queue below. The handler is copied out and called with the mutex
// free, so it may itself report or set another handler.
std::mutex reportMutex;
std::function<void(const Exception&)> reportHandler;
std::vector<std::shared_ptr<const Exception>> pendingReports;
constexpr std::size_t kMaxPendingReports = 16;
thread_local bool holdReports = false;
std::atomic<bool> goOnWithoutWritableStores{false};

void DeliverHeldReports();

// Lies in the local store's meta table, which SettingsStore::Clear empties along with the
// settings; that is how ClearAsync resets the version.
const QString kVersionKey = QStringLiteral("DataVersion");

// Serialises version changes and clearing across the program's processes.
constexpr auto kVersionLockName = "appdata-version";

// Empties a folder; gives the first entry that could not be removed.
QString ClearFolder(const QString& path) {
    // A failure does not stop the loop: the remaining entries are still removed, and the first
    // failed path is what the caller gets.
    QDir dir(path);
    QString failed;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // isDir() follows links, so a link to a folder needs the second test: the link itself is
        // removed and the folder it points to keeps its contents.
        bool ok = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                      : QFile::remove(entry.absoluteFilePath());
        if (!ok && failed.isEmpty()) failed = entry.absoluteFilePath();
    }
    return failed;
}

} // namespace

ApplicationData& ApplicationData::Current() {
    ApplicationData* data = nullptr;
    bool opened = false;
    {
        std::lock_guard lock(currentMutex);
        if (!current) {
            holdReports = true; // a handler may itself reach for the stores: not while they open
            struct Release {
                ~Release() { holdReports = false; }
            } release;
            // If this throws, current stays empty and the next call tries again; Release still
            // ends the holding, and incidents already queued wait for a later delivery.
            current.reset(new ApplicationData());
            opened = true;
        }
        data = current.get();
    }
    // Runs after currentMutex is released: a handler that calls Current() would otherwise lock the
    // same mutex twice on this thread.
    if (opened) DeliverHeldReports();
    return *data;
}

void ApplicationData::CloseCurrent() {
    std::unique_ptr<ApplicationData> closing;
    {
        // Only the move happens under the lock; the stores close when `closing` leaves the
        // function, with the mutex free again.
        std::lock_guard lock(currentMutex);
        closing = std::move(current);
    }
}

void ApplicationData::SetReportHandler(std::function<void(const Exception&)> handler) {
    {
        std::lock_guard lock(reportMutex);
        reportHandler = std::move(handler);
    }
    DeliverHeldReports();
}

void ApplicationData::SetGoOnWithoutWritableStores(bool value) { goOnWithoutWritableStores = value; }

namespace {
void DeliverHeldReports() {
    std::vector<std::shared_ptr<const Exception>> pending;
    std::function<void(const Exception&)> handler;
    {
        std::lock_guard lock(reportMutex);
        if (!reportHandler) return;
        handler = reportHandler;
        // Taking the whole queue under the lock hands each incident to one delivery only, even
        // when two threads get here together. Without a handler the queue is left as it is.
        pending.swap(pendingReports);
    }
    for (const auto& e : pending) {
        // Caught per incident, so a handler that throws on one still receives the rest.
        try {
            handler(*e);
        } catch (...) {}
    }
}
} // namespace

void ApplicationData::Report(const Exception& incident) {
    qCCritical(Logging::AppData, "%s", qPrintable(incident.Message()));
    std::function<void(const Exception&)> handler;
    {
        std::lock_guard lock(reportMutex);
        // holdReports is per thread: only the thread that is opening the stores queues its
        // incidents, while other threads reach the handler at once.
        handler = holdReports ? nullptr : reportHandler;
        if (!handler) {
            // With 16 incidents waiting, a 17th is only logged. A queued one is a copy, since the
            // caller's exception may be gone by delivery; it arrives as an IOException with the
            // same message, inner exception, HResult and data.
            if (pendingReports.size() < kMaxPendingReports) {
                auto copy =
                    std::make_shared<IOException>(incident.Message(), incident.InnerException(), incident.HResult());
                copy->GetData() = incident.GetData();
                pendingReports.push_back(std::move(copy));
            }
            return;
        }
    }
    try {
        handler(incident);
    } catch (...) {
        // A reporter that fails has nowhere left to report to.
    }
}

ApplicationData::ApplicationData() {
    const QString dir = Paths::ConfigDir();
    auto report = [](const QString& path, const QString& movedTo, const QString& why) {
        IOException incident(QStringLiteral("The settings database %1 could not be used (%2); it was moved to %3 "
                                            "and a new one was started.")
                                 .arg(path, why, movedTo));
        incident.GetData().set(QStringLiteral("Path"), path);
        incident.GetData().set(QStringLiteral("MovedTo"), movedTo);
        incident.GetData().set(QStringLiteral("Reason"), why);
        Report(incident);
    };
    // Read once, so both stores open under the same rule even if the flag changes meanwhile.
    const bool standIn = goOnWithoutWritableStores;
    local_ = std::make_unique<SettingsStore>(dir + QStringLiteral("/local.db"), report, standIn);
    roaming_ = std::make_unique<SettingsStore>(dir + QStringLiteral("/roaming.db"), report, standIn);
    // Without the flag a read-only store is not announced here; a write to it throws instead.
    if (!standIn) return;
    for (SettingsStore* store : {local_.get(), roaming_.get()})
        if (auto why = store->WhyReadOnly()) ReportUnwritable(*store, *why);
}

void ApplicationData::ReportUnwritable(SettingsStore& store, const QString& why) {
    {
        std::lock_guard lock(refusedMutex_);
        // The path is recorded before reporting, so a store announced while opening is not
        // announced again at its first refused write. The lock ends before Report, because the
        // handler may come back here through TakeRefusedWrite.
        if (!refusedStores_.insert(store.Path()).second) return;
    }
    IOException incident(
        QStringLiteral("The settings database %1 cannot be written: %2. Changes are not kept until this is mended.")
            .arg(store.Path(), why));
    incident.GetData().set(QStringLiteral("Path"), store.Path());
    incident.GetData().set(QStringLiteral("Reason"), why);
    Report(incident);
}

bool ApplicationData::TakeRefusedWrite(SettingsStore& store, const Exception& why) {
    if (!goOnWithoutWritableStores) return false;
    ReportUnwritable(store, store.WhyNotWritten(why));
    return true;
}

ApplicationData::~ApplicationData() {
    if (!relay_) return;
    if (relay_->thread() == QThread::currentThread()) delete relay_;
    else relay_->deleteLater();
}

// CreateContainer writes only when the container is missing; on a store that takes no writes the
// handle is still given and a missing container reads as empty. The handle points at the store, so
// it must not be used after CloseCurrent.
SettingsContainer ApplicationData::LocalContainer(const QString& name) {
    local_->CreateContainer(name);
    return SettingsContainer(*local_, name);
}

SettingsContainer ApplicationData::RoamingContainer(const QString& name) {
    roaming_->CreateContainer(name);
    return SettingsContainer(*roaming_, name);
}

std::uint32_t ApplicationData::Version() {
    auto stored = local_->Meta(kVersionKey);
    // A value of another type counts as no version. Versions are kept as Int64, so the largest,
    // 4294967295, is stored without turning negative and the cast gives it back whole.
    if (!stored || stored->type() != SettingsValueType::Int64) return 0;
    return static_cast<std::uint32_t>(stored->toInt64());
}

QCoro::Task<> ApplicationData::SetVersionAsync(std::uint32_t desiredVersion, SetVersionHandler handler) {
    if (!handler) throw ArgumentNullException(QStringLiteral("handler"));
    Storage::NamedLock lock(QString::fromLatin1(kVersionLockName), 1);
    QCoro::Task<> locking = lock.AcquireAsync();
    co_await locking;
    // The version is read only once the lock is held. If two processes both ask for 2 from 0, the
    // second one waits and its handler then sees 2 as the current version, not 0.
    const SetVersionRequest request{Version(), desiredVersion};
    co_await handler(request);
    local_->SetMeta(kVersionKey, SettingsValue(std::int64_t(desiredVersion)));
}

QCoro::Task<> ApplicationData::ClearAsync() {
    Storage::NamedLock lock(QString::fromLatin1(kVersionLockName), 1);
    QCoro::Task<> locking = lock.AcquireAsync();
    co_await locking;
    local_->Clear();
    roaming_->Clear();
    QCoro::Task<QString> clearing = Threading::RunBlocking([] {
        // Both folders are worked through even if the first one fails; the local folder's failure
        // is the one named. By then both stores are already empty, so an exception from here does
        // not mean the settings were kept.
        QString first = ClearFolder(Paths::LocalFolder());
        QString second = ClearFolder(Paths::CacheDir());
        return first.isEmpty() ? second : first;
    });
    const QString failed = co_await clearing;
    if (!failed.isEmpty()) throw IOException(QStringLiteral("%1 could not be removed.").arg(failed));
}

void ApplicationData::SignalDataChanged() {
    // The broadcast also comes back to this process, where OnBusSignal drops it by its origin;
    // Post is what serves the handlers here.
    EnsureRelay();
    if (!relay_) {
        RaiseDataChanged(); // no event loop to deliver it later
        return;
    }
    relay_->Post();
    relay_->Broadcast();
}

Event<>& ApplicationData::DataChanged() {
    // Subscribing is what starts listening: a process that only adds a handler still needs the
    // relay for signals from the others.
    EnsureRelay();
    return dataChanged_;
}

void ApplicationData::EnsureRelay() {
    std::lock_guard lock(relayMutex_);
    if (relay_) return;
    QCoreApplication* app = QCoreApplication::instance();
    // relay_ stays null here, so a call made once the application object exists tries again.
    if (!app) return;
    relay_ = new DataChangedRelay(*this, roaming_->Path());
    if (app->thread() == QThread::currentThread()) {
        relay_->Start();
    } else {
        // Start creates the watcher as a child of the relay, and a QObject's child must be made on
        // its parent's thread. So the relay moves first and Start is queued to run there.
        relay_->moveToThread(app->thread());
        QMetaObject::invokeMethod(
            relay_, [r = relay_] { r->Start(); }, Qt::QueuedConnection);
    }
}

void ApplicationData::RaiseDataChanged() {
    // Handler failures end here as reports, since an exception must not pass through Qt's event
    // loop, from which this is mostly called.
    try {
        dataChanged_.Raise();
    } catch (const Exception& e) {
        Report(e);
    } catch (...) {
        Report(*ToException(std::current_exception()));
    }
}

namespace {
QDBusConnection OpenSessionBus(const QString& name) {
    // By the address itself: the bus library keeps the first address it saw for
    // the whole process.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                             : QDBusConnection::connectToBus(address, name);
}
} // namespace

// The random origin marks this relay's own signals and makes the connection name unique, so a
// relay made after CloseCurrent gets a new connection. origin_ must stay declared before bus_,
// whose initializer uses it.
DataChangedRelay::DataChangedRelay(ApplicationData& owner, QString roamingPath)
    : owner_(owner), roamingPath_(std::move(roamingPath)), origin_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      bus_(OpenSessionBus(QStringLiteral("brightmere-appdata-") + origin_)) {}

DataChangedRelay::~DataChangedRelay() { QDBusConnection::disconnectFromBus(bus_.name()); }

void DataChangedRelay::Start() {
    // The empty service name accepts the signal from any sender; OnBusSignal does the filtering.
    // Without a bus, the file watching below still works.
    if (bus_.isConnected())
        bus_.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface), QLatin1String(kSignal), this,
                     SLOT(OnBusSignal(QString, QString, QDBusMessage)));
    // Once the bus has answered, the subscription is in place: every signal
    // sent from now on arrives here.
    if (bus_.isConnected())
        bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
                  QDBus::Block, 2000);
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DataChangedRelay::SchedulePoll);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DataChangedRelay::SchedulePoll);
    Watch();
}

void DataChangedRelay::Watch() {
    // The folder is watched so that a replaced database or a newly made journal is noticed, and
    // the -wal file because commits are written there first. Paths that do not exist yet are
    // picked up by a later Poll.
    const QStringList wanted{QFileInfo(roamingPath_).absolutePath(), roamingPath_,
                             roamingPath_ + QStringLiteral("-wal")};
    const QStringList watched = watcher_->files() + watcher_->directories();
    for (const QString& path : wanted)
        if (!watched.contains(path) && QFileInfo::exists(path)) watcher_->addPath(path);
}

void DataChangedRelay::SchedulePoll() {
    // One commit can touch the folder, the database and the journal; the three notices then lead
    // to a single Poll.
    if (pollPending_) return;
    pollPending_ = true;
    QTimer::singleShot(0, this, &DataChangedRelay::Poll);
}

void DataChangedRelay::Poll() {
    // Cleared before the work, so a notice from here on schedules a poll of its own.
    pollPending_ = false;
    Watch(); // a replaced file is a new file to watch
    bool changed = false;
    try {
        // True when the file was replaced, or when data_version moved while write_seq did not.
        // With write_seq at 12, a commit that leaves it at 12 raises the event; one by another
        // process of the program makes it 13 and raises nothing here, as such changes are
        // announced by SignalDataChanged.
        changed = owner_.RoamingSettings().PollOutsideChange();
    } catch (const Exception& e) {
        ApplicationData::Report(e);
    } catch (...) {
        ApplicationData::Report(*ToException(std::current_exception()));
    }
    if (changed) owner_.RaiseDataChanged();
}

void DataChangedRelay::Post() {
    // Queued even when called on the relay's own thread, so SignalDataChanged returns before the
    // handlers run.
    QMetaObject::invokeMethod(
        this, [this] { owner_.RaiseDataChanged(); }, Qt::QueuedConnection);
}

void DataChangedRelay::Broadcast() {
    QDBusConnection bus = bus_;
    if (!bus.isConnected()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), QLatin1String(kSignal));
    // The id is new for each signal, so two changes in a row from one process are both delivered.
    signal << origin_ << QUuid::createUuid().toString(QUuid::WithoutBraces);
    bus.send(signal);
    // A round trip to the bus: once it answers, the signal is on its way to
    // the others, even if this process ends right after.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
             QDBus::Block, 2000);
}

void DataChangedRelay::OnBusSignal(const QString& origin, const QString& id, const QDBusMessage& message) {
    if (origin == origin_) return; // delivered here already
    // Checked before the id is recorded, so ignored signals take no place in seen_.
    if (!System::ProgramProcesses::IsProgramSender(bus_, message.service())) {
        qCWarning(Logging::AppData) << "ignored a settings-changed signal from" << message.service()
                                    << "which is no process of the program";
        return;
    }
    if (std::find(seen_.begin(), seen_.end(), id) != seen_.end()) return;
    seen_.push_back(id);
    // Keeps the last 64 ids: the 65th pushes out the oldest, and a copy of that one arriving later
    // would count as new.
    if (seen_.size() > 64) seen_.pop_front();
    owner_.RaiseDataChanged();
}

} // namespace Quorvel::BrightmereApp::Platform::AppData
