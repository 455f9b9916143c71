/*
 * Decides from the stored data version whether the store is cleared, converted or left alone, and
 * runs the conversion step by step. The static entry takes the lock, consults the failure kept
 * from an earlier run and, for older data, passes a handler to the store's set-version request.
 * That handler builds an engine, whose run selects and orders the steps and lets a failed step try
 * its recovery. A step that stays failed surfaces as a fatal exception, which the entry catches to
 * keep its reason beside the store before rethrowing it.
 */
#include "data/migration/DataMigrationEngine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

#include "core/Application.h"
#include "core/Extensions.h"
#include "data/migration/DataMigrationStepException.h"
#include "data/migration/Registry.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/NamedLock.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

using Core::Enums::ExceptionCode;
using Platform::AppData::ApplicationData;
using Platform::AppData::SetVersionRequest;

namespace {

const QString kEventName = QStringLiteral("DataMigration");
const QString kExceptionsScope = QStringLiteral("DataMigration_Exceptions");
const QString kRootScope = QStringLiteral("MigrationRootState");
const QString kRootInnerScope = QStringLiteral("MigrationRootState.Inner");

// Held from reading the stored version to writing it or clearing the data,
// so that a second process (the window and a background task) finds the work
// done instead of doing it again.
constexpr auto kMigrationLockName = "data-migration";

void ReportRecovery(const Platform::Exception& failure, ExceptionCode code, MigrationRecoveryStatus state) {
    const Core::StringProperties properties{{QStringLiteral("MigrationRecoveryState"), ToString(state)}};
    DataMigrationEngine::SafeTrackException(failure, code, kExceptionsScope, &properties);
}

// The versions of a run, in ascending version order (stable, so registry order
// breaks ties).
std::vector<IAppDataMigration*> Select(const MigrationList& migrations, std::uint32_t fromVersion,
                                       std::uint32_t desiredVersion) {
    std::vector<IAppDataMigration*> selected;
    for (const auto& m : migrations) selected.push_back(m.get());
    std::stable_sort(selected.begin(), selected.end(), [](const IAppDataMigration* a, const IAppDataMigration* b) {
        return a->AppVersion() < b->AppVersion();
    });
    // The lower bound is exclusive and the upper inclusive: from 43 to 45 keeps versions 44 and
    // 45. Widening to signed 64 bits makes the comparison go by value, whatever the signedness of
    // the version numbers.
    std::erase_if(selected, [&](const IAppDataMigration* m) {
        const std::int64_t v = m->AppVersion();
        return !(std::int64_t(fromVersion) < v && v <= std::int64_t(desiredVersion));
    });
    return selected;
}

// The pre-steps of every selected version, then their steps (each version's
// in ascending step version, stable), then their post-steps.
std::vector<IAppDataMigrationStep*> RunOrder(const std::vector<IAppDataMigration*>& selected) {
    // With versions 44 and 45 selected the order is pre 44, pre 45, steps 44, steps 45, post 44,
    // post 45. A pre-step of 45 therefore runs before the steps of 44 have changed anything. The
    // pointers are borrowed from the migrations, which must outlive the returned list.
    std::vector<IAppDataMigrationStep*> order;
    for (const IAppDataMigration* migration : selected)
        if (migration->PreStep()) order.push_back(migration->PreStep());
    for (const IAppDataMigration* migration : selected) {
        std::vector<IAppDataMigrationStep*> steps = migration->Steps();
        std::stable_sort(steps.begin(), steps.end(),
                         [](const IAppDataMigrationStep* a, const IAppDataMigrationStep* b) {
                             return a->AppVersion() < b->AppVersion();
                         });
        order.insert(order.end(), steps.begin(), steps.end());
    }
    for (const IAppDataMigration* migration : selected)
        if (migration->PostStep()) order.push_back(migration->PostStep());
    return order;
}

// A conversion that failed for good, kept beside the store (never in it, so
// the stored data stays exactly as it was).
struct KeptFailure {
    QString programVersion;
    std::uint32_t fromVersion = 0;
    std::uint32_t desiredVersion = 0;
    QString failedStep;
    QString reason;
};

QString KeptFailurePath() { return Platform::Paths::LocalFolder() + QStringLiteral("/DataMigrationFailure.json"); }

std::optional<KeptFailure> ReadKeptFailure() {
    QFile file(KeptFailurePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A small file of our own; anything else in its place counts as none.
    const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // The program version marks a usable record. A file that is cut off at the size limit or is
    // not a JSON object gives an empty object and ends here; a missing number below merely reads
    // as 0.
    if (!o.value(QStringLiteral("ProgramVersion")).isString()) return std::nullopt;
    KeptFailure kept;
    kept.programVersion = o.value(QStringLiteral("ProgramVersion")).toString();
    kept.fromVersion = std::uint32_t(o.value(QStringLiteral("FromVersion")).toInteger());
    kept.desiredVersion = std::uint32_t(o.value(QStringLiteral("DesiredVersion")).toInteger());
    kept.failedStep = o.value(QStringLiteral("FailedStep")).toString();
    kept.reason = o.value(QStringLiteral("Reason")).toString();
    return kept;
}

void KeepFailure(const KeptFailure& failure) {
    // The versions go in as qint64, which holds the full unsigned 32-bit range and is a type
    // QJsonValue takes directly.
    const QJsonObject o{{QStringLiteral("ProgramVersion"), failure.programVersion},
                        {QStringLiteral("FromVersion"), qint64(failure.fromVersion)},
                        {QStringLiteral("DesiredVersion"), qint64(failure.desiredVersion)},
                        {QStringLiteral("FailedStep"), failure.failedStep},
                        {QStringLiteral("Reason"), failure.reason}};
    try {
        QDir().mkpath(Platform::Paths::LocalFolder());
        Platform::Storage::WriteFileAtomically(KeptFailurePath(), QJsonDocument(o).toJson());
    } catch (const std::exception& e) {
        // Without it the next run simply tries again.
        DataMigrationEngine::SafeTrackException(Platform::IOException(QString::fromUtf8(e.what())),
                                                ExceptionCode::DME004, kRootScope, nullptr);
    }
}

// A file that is already absent is no error; the result of the removal is ignored.
void ForgetKeptFailure() { QFile::remove(KeptFailurePath()); }

} // namespace

QCoro::Task<> DataMigrationEngine::MigrateAsync(std::function<void()> callback) {
    QCoro::Task<> run = MigrateAsync(std::move(callback), &CreateRegistry);
    co_await run;
}

QCoro::Task<> DataMigrationEngine::MigrateAsync(std::function<void()> callback, MigrationSource source) {
    QCoro::Task<> run = MigrateAsync(std::move(callback), std::move(source), EarlierFailure::Retry);
    co_await run;
}

QCoro::Task<> DataMigrationEngine::MigrateAsync(EarlierFailure earlierFailure) {
    QCoro::Task<> run = MigrateAsync({}, &CreateRegistry, earlierFailure);
    co_await run;
}

QCoro::Task<> DataMigrationEngine::MigrateAsync(std::function<void()> callback, MigrationSource source,
                                                EarlierFailure earlierFailure) {
    ApplicationData& data = ApplicationData::Current();
    {
        Platform::Storage::NamedLock lock(QString::fromLatin1(kMigrationLockName), 1);
        QCoro::Task<> locking = lock.AcquireAsync();
        co_await locking;
        // Read only once the lock is held. A process that waited while another converted sees the
        // current version here, takes neither branch below and goes on to its callback.
        const std::uint32_t stored = data.Version();
        const std::optional<KeptFailure> kept = ReadKeptFailure();
        // All conditions must hold for the refusal. A failure kept for 43 to 45 does not stop a
        // run whose store is now at 44, nor one under another program version. With Retry the
        // record is ignored here, but it stays on disk until a run succeeds or replaces it.
        if (kept && stored < CurrentDataVersion && earlierFailure == EarlierFailure::FailAtOnce &&
            kept->programVersion == Core::Application::ProgramVersion() && kept->fromVersion == stored &&
            kept->desiredVersion == CurrentDataVersion)
            throw FatalDataMigrationException(
                stored, CurrentDataVersion, kept->failedStep,
                QStringLiteral("The conversion of the stored data from version %1 to %2 failed for good at step %3 "
                               "under program version %4: %5. It is tried again when the window starts or "
                               "another program version is installed.")
                    .arg(stored)
                    .arg(CurrentDataVersion)
                    .arg(kept->failedStep.isEmpty() ? QStringLiteral("(unknown)") : kept->failedStep,
                         kept->programVersion, kept->reason));
        if (stored > CurrentDataVersion) {
            // Data of a newer release: the store keeps version 0 afterwards, so
            // the next start converts from scratch instead of clearing again.
            QCoro::Task<> clearing = data.ClearAsync();
            co_await clearing;
            const Core::StringProperties properties{
                {QStringLiteral("Status"), QStringLiteral("Cleared")},
                {QStringLiteral("FromVersion"), QString::number(stored)},
                {QStringLiteral("DesiredVersion"), QString::number(CurrentDataVersion)}};
            Core::Telemetry::TrackEvent(kEventName, &properties);
        } else if (stored < CurrentDataVersion) {
            // The handler owns a copy of source, and ConvertAppData takes it by value, so the
            // conversion does not depend on this function's variable or on the lambda once it has
            // started. Version 0 also comes this way: no step runs, but the request still raises
            // the version.
            Platform::AppData::SetVersionHandler handler = [source](const SetVersionRequest& request) {
                return ConvertAppData(request, source);
            };
            std::exception_ptr failure;
            // Filled in before the attempt with everything known by then; the handlers below add
            // only the step and the reason.
            KeptFailure failed{Core::Application::ProgramVersion(), stored, CurrentDataVersion, QString(), QString()};
            try {
                QCoro::Task<> converting = data.SetVersionAsync(CurrentDataVersion, std::move(handler));
                co_await converting;
            } catch (const FatalDataMigrationException& e) {
                // This handler comes first because only the fatal exception can name the step. Its
                // message is the same general text for every failed run, so the cause is preferred
                // as the reason. The general handler leaves the step empty, which a later refusal
                // shows as "(unknown)".
                failure = std::current_exception();
                failed.failedStep = e.FailedStep();
                failed.reason = e.Cause().isEmpty() ? e.Message() : e.Cause();
            } catch (const std::exception& e) {
                failure = std::current_exception();
                failed.reason = QString::fromUtf8(e.what());
            }
            if (failure) {
                // Written while the lock is still held, and before the rethrow, which also skips
                // the removal of the record below.
                KeepFailure(failed);
                std::rethrow_exception(failure);
            }
        }
        // Reached only when the store was cleared, converted or already current, so a record found
        // at the start no longer applies.
        if (kept) ForgetKeptFailure();
    }
    // Runs after the lock's block has ended, and not at all when anything above threw. The test
    // matters because calling an empty std::function throws.
    if (callback) callback();
}

QCoro::Task<> DataMigrationEngine::ConvertAppData(const SetVersionRequest& request) {
    QCoro::Task<> run = ConvertAppData(request, &CreateRegistry);
    co_await run;
}

QCoro::Task<> DataMigrationEngine::ConvertAppData(const SetVersionRequest& request, MigrationSource source) {
    const SetVersionRequest versions = request; // the caller's request may not outlive the first suspension
    // The source is called anew for each conversion, so an engine never meets migrations that an
    // earlier one has disposed of.
    DataMigrationEngine engine(source());
    std::exception_ptr failure;
    try {
        QCoro::Task<> run = engine.MigrateAsync(versions.CurrentVersion, versions.DesiredVersion);
        co_await run;
        // Given even when the run had nothing to do, as from version 0. It stands inside the try,
        // so a failure to signal fails the conversion too.
        ApplicationData::Current().SignalDataChanged();
    } catch (...) {
        failure = std::current_exception();
    }
    // Disposal comes before the rethrow on both paths. The exceptions hold copies of the step's
    // name and versions, not pointers to it, so they stay usable after the migrations are gone.
    engine.Dispose();
    if (failure) std::rethrow_exception(failure);
}

DataMigrationEngine::DataMigrationEngine() : DataMigrationEngine(CreateRegistry()) {}

DataMigrationEngine::DataMigrationEngine(MigrationList migrations) : migrations_(std::move(migrations)) {}

DataMigrationEngine::~DataMigrationEngine() { Dispose(); }

// Can be called repeatedly: ConvertAppData calls it explicitly and the destructor calls it again.
// Step pointers taken from the migrations are invalid afterwards.
void DataMigrationEngine::Dispose() {
    if (disposed_) return;
    migrations_.clear();
    disposed_ = true;
}

QCoro::Task<> DataMigrationEngine::MigrateAsync(std::uint32_t fromVersion, std::uint32_t desiredVersion) {
    // Returns before the members are set and without a Success event, so a fresh installation
    // leaves no trace in the reports.
    if (fromVersion == 0 || fromVersion == desiredVersion) co_return;
    // Set before the first step, because the status event, the fatal exception and the step
    // reports read these members rather than the parameters.
    fromVersion_ = fromVersion;
    desiredVersion_ = desiredVersion;
    IAppDataMigrationStep* current = nullptr;
    std::exception_ptr failure;
    try {
        // The list borrows its steps from migrations_, so the engine must not be disposed of while
        // a step is suspended.
        for (IAppDataMigrationStep* step : RunOrder(Select(migrations_, fromVersion, desiredVersion))) {
            // Remembered outside the try so that the reports below can name the step. It stays
            // null when selecting or ordering fails before the first step.
            current = step;
            QCoro::Task<bool> execution = SafeExecuteMigrationStepAsync(fromVersion, *current);
            const bool done = co_await std::move(execution);
            // Leaves the loop through the catch below, so no later step runs.
            if (!done) ThrowFatalError(current);
        }
        ReportDataMigrationStatus(DataMigrationStatus::Success, nullptr);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;

    // Wraps whatever ended the run, with the step if one had started. The failure is handled after
    // the catch block and ends in a new fatal exception, so callers meet one exception type
    // whatever went wrong.
    const DataMigrationStepException root(failure, current, fromVersion, desiredVersion, false);
    SafeTrackException(root, ExceptionCode::DME004, kRootScope, nullptr);
    const auto caught = Platform::ToException(failure);
    // Reports one level of nesting separately, under its own scope; a failure without an inner one
    // gives just the root report.
    if (caught && caught->InnerException()) {
        const DataMigrationStepException inner(caught->InnerException(), current, fromVersion, desiredVersion, false);
        SafeTrackException(inner, ExceptionCode::DME004, kRootInnerScope, nullptr);
    }
    ThrowFatalError(current);
}

// Relies on the run having set desiredVersion_. An exception from the step or its recovery becomes
// a result here: true lets the run go on, false ends it.
QCoro::Task<bool> DataMigrationEngine::SafeExecuteMigrationStepAsync(std::uint32_t fromVersion,
                                                                     IAppDataMigrationStep& step) {
    std::exception_ptr failure;
    try {
        QCoro::Task<> work = step.MigrateAsync(fromVersion);
        co_await work;
        co_return true;
    } catch (...) {
        // Only stored here, because co_await is not allowed inside a catch handler and the
        // recovery has to be awaited.
        failure = std::current_exception();
    }
    // Taken from the step's own failure before the recovery starts, so a recovery that fails as
    // well does not replace the reason that is kept.
    if (const auto cause = Platform::ToException(failure)) lastCause_ = cause->Message();
    // Built before the recovery runs, so the logging data it collects describes the step as it
    // failed.
    const DataMigrationStepException stepFailure(failure, &step, fromVersion, desiredVersion_, false);

    std::exception_ptr recoveryFailure;
    try {
        QCoro::Task<> recovery = step.MigrateRecoveryAsync();
        co_await recovery;
    } catch (...) {
        recoveryFailure = std::current_exception();
    }
    if (!recoveryFailure) {
        ReportRecovery(stepFailure, ExceptionCode::DME001, MigrationRecoveryStatus::Success);
        co_return true;
    }
    // A step without a recovery says so by throwing NotImplementedException. That counts as a
    // failed step but not as a failed recovery, so only DME001 is reported.
    if (Core::Extensions::IsFailureOf<Platform::NotImplementedException>(recoveryFailure)) {
        ReportRecovery(stepFailure, ExceptionCode::DME001, MigrationRecoveryStatus::NotImplemented);
        co_return false;
    }
    // Two reports follow: the recovery's own failure under DME002, then the step's original
    // failure under DME001.
    const DataMigrationStepException recoveryStepFailure(recoveryFailure, &step, fromVersion, desiredVersion_, true);
    ReportRecovery(recoveryStepFailure, ExceptionCode::DME002, MigrationRecoveryStatus::RecoveryFailure);
    ReportRecovery(stepFailure, ExceptionCode::DME001, MigrationRecoveryStatus::Failure);
    co_return false;
}

void DataMigrationEngine::ReportStepGoesOn(std::exception_ptr failure, IAppDataMigrationStep& step,
                                           std::uint32_t fromVersion) {
    try {
        // Being static, this has no run to ask, so it gives CurrentDataVersion as the desired
        // version. Building the exception calls into the step and may throw, hence its place
        // inside the try.
        const DataMigrationStepException stepFailure(failure, &step, fromVersion, CurrentDataVersion, false);
        ReportRecovery(stepFailure, ExceptionCode::DME001, MigrationRecoveryStatus::Success);
    } catch (...) {
        // A report never changes the outcome of a step.
    }
}

void DataMigrationEngine::ReportDataMigrationStatus(DataMigrationStatus status,
                                                    const IAppDataMigrationStep* step) const {
    try {
        Core::StringProperties properties{{QStringLiteral("Status"), ToString(status)},
                                          {QStringLiteral("FromVersion"), QString::number(fromVersion_)},
                                          {QStringLiteral("DesiredVersion"), QString::number(desiredVersion_)}};
        // A failed run from 43 to 45 adds FailedPath "43 to 45". FailedStep is left out when no
        // step had started.
        if (status == DataMigrationStatus::Failure) {
            properties.set(
                QStringLiteral("FailedPath"),
                QStringLiteral("%1 to %2").arg(QString::number(fromVersion_), QString::number(desiredVersion_)));
            if (step) properties.set(QStringLiteral("FailedStep"), step->Identifier().toString(QUuid::WithoutBraces));
        }
        Core::Telemetry::TrackEvent(kEventName, &properties);
    } catch (...) {
        // A report never changes the outcome of a run.
    }
}

void DataMigrationEngine::ThrowFatalError(const IAppDataMigrationStep* step) const {
    ReportDataMigrationStatus(DataMigrationStatus::Failure, step);
    FatalDataMigrationException fatal(fromVersion_, desiredVersion_,
                                      step ? QStringLiteral("%1 (version %2)").arg(step->Name()).arg(step->AppVersion())
                                           : QString());
    // The cause must be set before the throw, since the entry reads it from the caught exception
    // to fill the kept reason.
    fatal.SetCause(lastCause_);
    throw fatal;
}

void DataMigrationEngine::SafeTrackException(const Platform::Exception& exception, ExceptionCode code,
                                             const QString& scope, const Core::StringProperties* properties) {
    try {
        // The report adds its own entries to the properties it is given.
        Core::StringProperties copy;
        // A null pointer is passed on as null rather than as an empty set. The copy is made inside
        // the try, so a failure while copying is swallowed as well.
        if (properties) copy = *properties;
        Core::Telemetry::TrackException(exception, code, scope, properties ? &copy : nullptr);
    } catch (...) {}
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
