#include "platform/TaskHost/TaskHost.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>
#include <algorithm>
#include <dbus/dbus.h>

#include "platform/AppData/DataChangedRelay.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Notifications/TaskHostNotifier.h"
#include "platform/System/ProgramProcesses.h"
#include "platform/TaskHost/TimeSchedule.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "platform/Tasks/TaskHostProtocol.h"

Q_LOGGING_CATEGORY(lcTaskHost, "brightmere.platform.taskhost")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

using namespace Tasks;
using AppData::DataChangedRelay;

namespace {
constexpr qint64 kLongestTimerMs = 6LL * 3600 * 1000; // re-armed after that, so a clock change is seen
constexpr qint64 kPastAgainMs = 60 * 1000;

// libdbus stops reading a connection while the messages it received and
// that are not yet freed pass its limit (63 MiB), and starts again from the
// thread that frees them. Qt frees a call on the host's thread, where that
// restart fails: after one call that large the host would hear nothing more.
// A limit of several of the largest messages the bus carries keeps it
// reading; what is too large is refused by the method itself.
void KeepReading(const QDBusConnection& bus) {
    if (auto* connection = static_cast<DBusConnection*>(bus.internalPointer()))
        dbus_connection_set_max_received_size(connection, 8L * DBUS_MAXIMUM_MESSAGE_LENGTH);
}
} // namespace

TaskHost::TaskHost(TaskHostOptions options, QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), options_(std::move(options)), session_(std::move(session)), system_(std::move(system)),
      store_(options_.StorePath.isEmpty() ? RegistrationStore::DefaultPath() : options_.StorePath),
      ledger_(RunLedger::DefaultPath()), sessionMonitor_(system_, session_, this), connectivity_(system_, this),
      notifications_(session_, NotificationRouter::DefaultStatePath(), this) {
    dueTimer_.setSingleShot(true);
    connect(&dueTimer_, &QTimer::timeout, this, &TaskHost::Reschedule);
}

TaskHost::~TaskHost() {
    if (started_) {
        session_.unregisterObject(QLatin1String(TaskHostProtocol::Path));
        session_.unregisterService(QLatin1String(TaskHostProtocol::Service));
    }
}

bool TaskHost::Start() {
    if (!session_.isConnected()) {
        qCCritical(lcTaskHost) << "no session bus";
        return false;
    }
    qDBusRegisterMetaType<QList<QVariantMap>>();
    KeepReading(session_);
    KeepReading(system_);
    // Calls wait in the event queue until this start is done.
    if (!session_.registerObject(QLatin1String(TaskHostProtocol::Path), this, QDBusConnection::ExportScriptableSlots)) {
        qCCritical(lcTaskHost) << "cannot serve" << TaskHostProtocol::Path;
        return false;
    }
    // The registrations, the ledger and the children are the name owner's:
    // a second host touches none of them.
    const QString service = QLatin1String(TaskHostProtocol::Service);
    if (!session_.registerService(service)) {
        session_.unregisterObject(QLatin1String(TaskHostProtocol::Path));
        const auto owner = session_.interface()->servicePid(service);
        qCCritical(lcTaskHost).noquote() << service << "is served by another task host"
                                         << (owner.isValid() ? QStringLiteral("(pid %1)").arg(owner.value())
                                                             : QString())
                                         << "- this one exits and leaves it alone";
        return false;
    }
    started_ = true;
    store_.Load();
    if (const int ended = ledger_.EndLeftovers())
        qCWarning(lcTaskHost) << ended << "task processes of an earlier host ended";
    session_.connect(QString(), QLatin1String(DataChangedRelay::kPath), QLatin1String(DataChangedRelay::kInterface),
                     QLatin1String(DataChangedRelay::kSignal), this, SLOT(OnDataChanged(QString, QString)));

    connect(&sessionMonitor_, &SessionMonitor::SessionBecameConnected, this,
            [this] { FireSystemTrigger(SystemTriggerType::SessionConnected); });
    connect(&sessionMonitor_, &SessionMonitor::UserBecamePresent, this,
            [this] { FireSystemTrigger(SystemTriggerType::UserPresent); });
    connect(&sessionMonitor_, &SessionMonitor::Resumed, this, &TaskHost::Reschedule);
    connect(&sessionMonitor_, &SessionMonitor::StateChanged, this, [this] {
        CancelOnConditionLoss();
        ReleaseLatched();
    });
    connect(&connectivity_, &ConnectivityMonitor::InternetBecameAvailable, this, [this] {
        FireSystemTrigger(SystemTriggerType::InternetAvailable);
        ReleaseLatched();
    });
    connect(&connectivity_, &ConnectivityMonitor::InternetLost, this, &TaskHost::CancelOnConditionLoss);
    connect(&notifications_, &NotificationRouter::BackgroundActionInvoked, this, [this](const QString& argument) {
        for (auto& r : store_.Registrations())
            if (std::holds_alternative<ToastNotificationActionTrigger>(r.Registration.Trigger))
                Fire(r, ToastNotificationActionTriggerDetail{argument});
    });
    connect(&notifications_, &NotificationRouter::ForegroundActionInvoked, this, &TaskHost::ActivateWindow);

    sessionMonitor_.Start();
    connectivity_.Start();
    notifications_.Start();
    StartBuiltIns();
    // Starting is the session connecting: the host starts with the session.
    if (sessionMonitor_.SessionConnected()) FireSystemTrigger(SystemTriggerType::SessionConnected);
    Reschedule();
    qCInfo(lcTaskHost) << "serving" << store_.Registrations().size() << "registrations";
    return true;
}

void TaskHost::Stop() {
    stopping_ = true;
    dueTimer_.stop();
    for (const auto& run : runs_) run->Cancel(BackgroundTaskCancellationReason::Terminating);
    if (runs_.empty()) QMetaObject::invokeMethod(this, &TaskHost::Stopped, Qt::QueuedConnection);
}

void TaskHost::StartBuiltIns() {
    if (!store_.LastSeenVersion.isEmpty() && store_.LastSeenVersion != options_.Version) {
        qCInfo(lcTaskHost) << "the program changed from" << store_.LastSeenVersion << "to" << options_.Version;
        FireSystemTrigger(SystemTriggerType::ServicingComplete);
        if (store_.BackgroundWorkAllowed)
            StartRun(TaskEntryPoints::Updated(),
                     {TaskEntryPoints::EntryPointOf(TaskEntryPoints::Updated()), TaskEntryPoints::Updated(),
                      SystemTriggerDetails{SystemTriggerType::ServicingComplete}});
    }
    if (store_.LastSeenVersion != options_.Version) {
        store_.LastSeenVersion = options_.Version;
        Persist();
    }
    if (!store_.FirstRunDone && store_.BackgroundWorkAllowed) {
        TaskRunArguments run{TaskEntryPoints::EntryPointOf(TaskEntryPoints::PreInstalled()),
                             TaskEntryPoints::PreInstalled(), std::monostate{}, true};
        StartRun(TaskEntryPoints::PreInstalled(), run);
    }
}

void TaskHost::Reschedule() {
    if (stopping_) return;
    const QDateTime now = Clock::Now();
    bool changed = false;
    for (auto& r : store_.Registrations()) {
        const auto due = NextDue(r);
        if (!due || *due > now) continue;
        // Due, or missed while nothing ran: it fires once, and counts on from now.
        r.LastFired = now;
        if (std::get<TimeTrigger>(r.Registration.Trigger).OneShot) r.Spent = true;
        changed = true;
        Fire(r, std::monostate{});
    }
    if (changed) Persist();
    for (const auto& run : runs_)
        if (RunDeadline(*run) <= now) run->Cancel(BackgroundTaskCancellationReason::ExecutionTimeExceeded);
    lookedAt_ = now;
    ArmTimer();
}

QDateTime TaskHost::RunDeadline(const TaskRun& run) const {
    return run.Started().addSecs(qint64(options_.RunLimit.count()) * 60);
}

void TaskHost::ArmTimer() {
    if (stopping_) return;
    std::optional<QDateTime> next;
    auto consider = [&](const QDateTime& t) {
        if (!next || t < *next) next = t;
    };
    for (const auto& run : runs_)
        if (!run->CancelReason()) consider(RunDeadline(*run));
    for (const auto& r : store_.Registrations())
        if (const auto due = NextDue(r)) consider(*due);
    if (!next) {
        dueTimer_.stop();
        return;
    }
    qint64 ms = std::clamp<qint64>(Clock::Now().msecsTo(*next), 0, kLongestTimerMs);
    // A time that was already due when the host last looked, and still is,
    // is not a reason to look again at once: the host would spin.
    if (ms == 0 && lookedAt_ && *next <= *lookedAt_) {
        qCWarning(lcTaskHost) << "the time" << next->toString(Qt::ISODate) << "stays due; looked at again later";
        ms = kPastAgainMs;
    }
    dueTimer_.start(int(ms));
}

void TaskHost::FireSystemTrigger(SystemTriggerType type) {
    if (stopping_) return;
    qCInfo(lcTaskHost) << "system trigger" << EnumName(type);
    bool changed = false;
    for (auto& r : store_.Registrations()) {
        const auto* t = std::get_if<SystemTrigger>(&r.Registration.Trigger);
        if (!t || t->TriggerType != type || r.Spent) continue;
        if (t->OneShot) r.Spent = true;
        r.LastFired = Clock::Now();
        changed = true;
        Fire(r, SystemTriggerDetails{type});
    }
    if (changed) Persist();
}

void TaskHost::Fire(HostRegistration& r, const TriggerDetails& details) {
    if (stopping_) return;
    const QString name = r.Registration.Name;
    if (!store_.BackgroundWorkAllowed) {
        qCInfo(lcTaskHost) << name << "not run: background work is off";
        return;
    }
    if (!ConditionsHold(r)) {
        qCInfo(lcTaskHost) << name << "waits for its conditions";
        r.Latched = details;
        Persist();
        return;
    }
    if (r.Latched) {
        r.Latched.reset();
        Persist();
    }
    StartRun(r.Registration.TaskId, {r.Registration.TaskEntryPoint, name, details});
}

bool TaskHost::ConditionHolds(SystemConditionType type) const {
    switch (type) {
    case SystemConditionType::InternetAvailable: return connectivity_.InternetAvailable();
    case SystemConditionType::SessionConnected: return sessionMonitor_.SessionConnected();
    case SystemConditionType::UserPresent: return sessionMonitor_.UserPresent();
    case SystemConditionType::Invalid: break;
    }
    return false;
}

bool TaskHost::ConditionsHold(const HostRegistration& r) const {
    return std::all_of(r.Registration.Conditions.begin(), r.Registration.Conditions.end(),
                       [&](const SystemCondition& c) { return ConditionHolds(c.ConditionType); });
}

void TaskHost::ReleaseLatched() {
    if (stopping_ || !store_.BackgroundWorkAllowed) return;
    for (auto& r : store_.Registrations())
        if (r.Latched && ConditionsHold(r)) Fire(r, *r.Latched);
}

void TaskHost::CancelOnConditionLoss() {
    for (const auto& run : runs_) {
        const HostRegistration* r = store_.Find(run->Key());
        if (r && r->Registration.CancelOnConditionLoss && !ConditionsHold(*r))
            run->Cancel(BackgroundTaskCancellationReason::ConditionLoss);
    }
}

TaskRun* TaskHost::RunOf(const QString& key) const {
    for (const auto& run : runs_)
        if (run->Key() == key) return run.get();
    return nullptr;
}

bool TaskHost::StartRun(const QString& key, TaskRunArguments arguments) {
    if (RunOf(key)) {
        // A chosen action is the user's: it runs after the current one. A
        // time or system firing is only a chance to run, and one runs now.
        if (std::holds_alternative<ToastNotificationActionTriggerDetail>(arguments.Details)) {
            qCInfo(lcTaskHost) << arguments.RegistrationName << "still runs: this action waits for it";
            waiting_.push_back({key, std::move(arguments)});
        } else {
            qCInfo(lcTaskHost) << arguments.RegistrationName << "still runs: this firing is dropped";
        }
        return false;
    }
    auto run = std::make_unique<TaskRun>(key, arguments, options_.CancelGrace);
    if (!run->Start(options_.TaskProgram, SessionEnvironment())) {
        lastOutcome_[arguments.RegistrationName] = QStringLiteral("Failed");
        Q_EMIT RunFinished(arguments.RegistrationName, int(TaskRun::Outcome::Failed));
        return false;
    }
    ledger_.Add(run->ProcessId());
    connect(run.get(), &TaskRun::Finished, this, &TaskHost::OnRunFinished);
    runs_.push_back(std::move(run));
    ArmTimer(); // its run limit
    return true;
}

void TaskHost::OnRunFinished(TaskRun* run, TaskRun::Outcome outcome) {
    const auto it = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.get() == run; });
    if (it == runs_.end()) return;
    std::unique_ptr<TaskRun> owned = std::move(*it);
    runs_.erase(it);
    ledger_.Remove(owned->ProcessId());
    if (owned->Key() == TaskEntryPoints::PreInstalled() && outcome == TaskRun::Outcome::Succeeded) {
        store_.FirstRunDone = true;
        Persist();
    }
    lastOutcome_[owned->Arguments().RegistrationName] =
        QString::fromLatin1(QMetaEnum::fromType<TaskRun::Outcome>().valueToKey(int(outcome)));
    Q_EMIT RunFinished(owned->Arguments().RegistrationName, int(outcome));
    owned.release()->deleteLater(); // its signal is still on the stack
    if (stopping_) {
        if (runs_.empty()) Q_EMIT Stopped();
        return;
    }
    ArmTimer();
    const auto next = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& w) { return !RunOf(w.first); });
    if (next != waiting_.end()) {
        auto [key, arguments] = *next;
        waiting_.erase(next);
        // Its registration may have gone meanwhile.
        if (store_.Find(key) && store_.BackgroundWorkAllowed) StartRun(key, arguments);
    }
}

QProcessEnvironment TaskHost::SessionEnvironment() const {
    // The session's environment as the user's service manager holds it now
    // (the desktop adds its display there after this host started).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.systemd1.Manager") << QStringLiteral("Environment");
    if (!session_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.systemd1")).value()) return env;
    const QDBusMessage reply = session_.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return env;
    for (const QString& entry : reply.arguments().first().value<QDBusVariant>().variant().toStringList()) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

void TaskHost::ActivateWindow(const QString& argument) {
    const QString app = QLatin1String(TaskHostProtocol::AppService);
    QDBusConnectionInterface* bus = session_.interface();
    const bool reachable =
        bus->isServiceRegistered(app).value() || bus->activatableServiceNames().value().contains(app);
    if (!reachable) {
        StartWindowProgram(argument);
        return;
    }
    // The bus starts the window when it is closed.
    QDBusMessage call = QDBusMessage::createMethodCall(app, QLatin1String(TaskHostProtocol::AppPath),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("ActivateAction"));
    call << QLatin1String(TaskHostProtocol::ToastActivationAction)
         << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(argument))}) << QVariantMap{};
    auto* watcher = new QDBusPendingCallWatcher(session_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, argument](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusError error = w->error();
        if (!error.isValid()) return;
        // The bus could not start it: the program itself then.
        if (error.type() == QDBusError::ServiceUnknown ||
            error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))) {
            StartWindowProgram(argument);
            return;
        }
        qCWarning(lcTaskHost) << "the window did not take" << argument << ":" << error.message();
    });
}

void TaskHost::StartWindowProgram(const QString& argument) {
    // In the session's environment of now: its display came after this host started.
    QProcess window;
    window.setProgram(options_.AppProgram);
    window.setArguments({QLatin1String(TaskHostProtocol::ToastActivationOption), argument});
    window.setProcessEnvironment(SessionEnvironment());
    window.setStandardInputFile(QProcess::nullDevice());
    if (options_.AppProgram.isEmpty() || !window.startDetached())
        qCWarning(lcTaskHost) << "the window cannot be started for" << argument;
}

void TaskHost::Persist() {
    try {
        store_.Save();
    } catch (const Exception& e) {
        qCWarning(lcTaskHost) << "the registrations cannot be written:" << e.Message();
    }
}

void TaskHost::Refuse(const char* errorName, const QString& message) {
    if (calledFromDBus()) sendErrorReply(QLatin1String(errorName), message);
    else throw ArgumentException(message);
}

QString TaskHost::Register(const QString& name, const QString& entryPoint, const QVariantMap& trigger,
                           const QStringList& conditions, bool cancelOnConditionLoss) {
    HostRegistration r;
    try {
        r.Registration.Trigger = TaskHostProtocol::TriggerFromMap(trigger);
        r.Registration.Conditions = TaskHostProtocol::ConditionsFromNames(conditions);
        TaskHostProtocol::ValidateRegistration(name, entryPoint, r.Registration.Trigger, r.Registration.Conditions);
        if (qsizetype(store_.Registrations().size()) >= TaskHostProtocol::MaxRegistrations)
            throw ArgumentException(
                QStringLiteral("The program has %1 registrations at the most.").arg(TaskHostProtocol::MaxRegistrations),
                QStringLiteral("name"));
    } catch (const ArgumentException& e) {
        Refuse(TaskHostProtocol::InvalidArgumentError, e.Message());
        return {};
    }
    r.Registration.TaskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.Registration.Name = name;
    r.Registration.TaskEntryPoint = entryPoint;
    r.Registration.CancelOnConditionLoss = cancelOnConditionLoss;
    r.Registered = Clock::Now();
    store_.Registrations().push_back(r);
    try {
        store_.Save();
    } catch (const Exception& e) {
        store_.Registrations().pop_back();
        Refuse(TaskHostProtocol::FailedError, e.Message());
        return {};
    }
    qCInfo(lcTaskHost) << "registered" << name << r.Registration.TaskId;
    Reschedule();
    return r.Registration.TaskId;
}

uint TaskHost::Unregister(const QString& nameOrId, bool cancelTask) {
    try {
        TaskHostProtocol::CheckLength(nameOrId, TaskHostProtocol::MaxNameLength, QStringLiteral("nameOrId"));
    } catch (const ArgumentException& e) {
        Refuse(TaskHostProtocol::InvalidArgumentError, e.Message());
        return 0;
    }
    std::vector<QString> removed;
    auto& list = store_.Registrations();
    for (auto it = list.begin(); it != list.end();) {
        if (it->Registration.TaskId == nameOrId || it->Registration.Name == nameOrId) {
            removed.push_back(it->Registration.TaskId);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (removed.empty()) return 0;
    Persist();
    for (const QString& id : removed)
        if (TaskRun* run = RunOf(id); run && cancelTask) run->Cancel(BackgroundTaskCancellationReason::Abort);
    qCInfo(lcTaskHost) << "unregistered" << nameOrId << removed.size();
    Reschedule();
    return uint(removed.size());
}

QList<QVariantMap> TaskHost::AllTasks() {
    QList<QVariantMap> out;
    for (const auto& r : store_.Registrations()) out.push_back(r.Registration.ToMap());
    return out;
}

uint TaskHost::RequestAccess() {
    return uint(store_.BackgroundWorkAllowed ? BackgroundAccessStatus::AlwaysAllowed
                                             : BackgroundAccessStatus::DeniedByUser);
}

void TaskHost::RemoveAccess() {
    store_.Registrations().clear();
    Persist();
    Reschedule();
}

void TaskHost::SetBackgroundWorkAllowed(bool allowed) {
    store_.BackgroundWorkAllowed = allowed;
    Persist();
    if (allowed) ReleaseLatched();
}

uint TaskHost::ShowNotification(const QVariantMap& notification) {
    Notifications::DesktopNotification shown;
    try {
        shown = Notifications::TaskHostNotifier::FromMap(notification);
    } catch (const ArgumentException& e) {
        Refuse(TaskHostProtocol::InvalidArgumentError, e.Message());
        return 0;
    }
    try {
        return notifications_.Show(shown);
    } catch (const Exception& e) {
        Refuse(TaskHostProtocol::FailedError, e.Message());
        return 0;
    }
}

QString TaskHost::Status() {
    QJsonArray registrations;
    for (const auto& r : store_.Registrations()) {
        QJsonObject o = r.ToJson();
        if (const auto due = NextDue(r)) o.insert(QStringLiteral("NextDue"), due->toString(Qt::ISODate));
        o.insert(QStringLiteral("Running"), RunOf(r.Registration.TaskId) != nullptr);
        if (const auto last = lastOutcome_.find(r.Registration.Name); last != lastOutcome_.end())
            o.insert(QStringLiteral("LastRun"), last->second);
        registrations.append(o);
    }
    QJsonArray runs;
    for (const auto& run : runs_)
        runs.append(QJsonObject{{QStringLiteral("Registration"), run->Arguments().RegistrationName},
                                {QStringLiteral("Pid"), run->ProcessId()},
                                {QStringLiteral("Started"), run->Started().toString(Qt::ISODate)}});
    const QJsonObject root{
        {QStringLiteral("Version"), options_.Version},
        {QStringLiteral("BackgroundWorkAllowed"), store_.BackgroundWorkAllowed},
        {QStringLiteral("SessionConnected"), sessionMonitor_.SessionConnected()},
        {QStringLiteral("UserPresent"), sessionMonitor_.UserPresent()},
        {QStringLiteral("InternetAvailable"), connectivity_.InternetAvailable()},
        {QStringLiteral("Registrations"), registrations},
        {QStringLiteral("Runs"), runs},
    };
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void TaskHost::OnDataChanged(const QString& origin, const QString& id) {
    if (message().service() == session_.baseService()) return; // our own copy
    // An origin and an id are short names; anything larger is no process's
    // signal, and sent on whole it would clog the host's connection.
    if (origin.size() > TaskHostProtocol::MaxNameLength || id.size() > TaskHostProtocol::MaxNameLength) {
        qCWarning(lcTaskHost) << "ignored a settings-changed signal of" << origin.size() + id.size()
                              << "characters from" << message().service();
        return;
    }
    // Passed on to every process: only the program's own may ask for it.
    if (!System::ProgramProcesses::IsProgramSender(session_, message().service())) {
        qCWarning(lcTaskHost) << "ignored a settings-changed signal from" << message().service()
                              << "which is no process of the program";
        return;
    }
    // Passed on with the sender's origin and id: a process that heard the
    // first one delivers it once.
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(DataChangedRelay::kPath), QLatin1String(DataChangedRelay::kInterface),
                                   QLatin1String(DataChangedRelay::kSignal));
    signal << origin << id;
    session_.send(signal);
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
