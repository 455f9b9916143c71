#pragma once
#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

#include "core/Enums/ExceptionCode.h"
#include "core/Telemetry.h"
#include "data/migration/DataMigrationEnums.h"
#include "data/migration/IAppDataMigration.h"
#include "platform/AppData/ApplicationData.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

// Brings the stored application data to the current data version, version by
// version, before anything reads it. One engine serves one conversion.
class DataMigrationEngine {
public:
    static constexpr std::uint32_t CurrentDataVersion = 45;
    // Makes the versions an engine runs; the registry unless told otherwise.
    using MigrationSource = std::function<MigrationList()>;

    // The one entry. Under a lock shared by every process of the program it
    // reads the stored version: newer data is cleared (the version becomes 0,
    // and the clearing is reported), older data is converted through the
    // store's set-version request, which records the current version only
    // after a complete run. Then the callback, if any, runs. A failed clearing
    // or conversion fails the returned task and skips the callback.
    static QCoro::Task<> MigrateAsync(std::function<void()> callback = {});
    static QCoro::Task<> MigrateAsync(std::function<void()> callback, MigrationSource source);

    // What a run does after an earlier one failed for good (a stored value no
    // step can convert). The failed step and the versions are kept beside the
    // store; nothing stored is cleared. A background run of the same program
    // version from the same data version fails at once with that reason
    // (FailAtOnce); the window's start and a new program version try again.
    enum class EarlierFailure { Retry, FailAtOnce };
    static QCoro::Task<> MigrateAsync(EarlierFailure earlierFailure);
    static QCoro::Task<> MigrateAsync(std::function<void()> callback, MigrationSource source,
                                      EarlierFailure earlierFailure);

    // The handler of the set-version request: one run of a new engine; after a
    // complete run the data-changed signal is given. A failed run fails the
    // handler, so that the request records no version.
    static QCoro::Task<> ConvertAppData(const Platform::AppData::SetVersionRequest& request);
    static QCoro::Task<> ConvertAppData(const Platform::AppData::SetVersionRequest& request, MigrationSource source);

    DataMigrationEngine();
    explicit DataMigrationEngine(MigrationList migrations);
    ~DataMigrationEngine();
    DataMigrationEngine(const DataMigrationEngine&) = delete;
    DataMigrationEngine& operator=(const DataMigrationEngine&) = delete;

    // One run: the pre-steps, then the steps, then the post-steps of every
    // version above fromVersion up to desiredVersion, each given fromVersion.
    // Nothing runs from 0 (a fresh installation) or when both are equal. A step
    // that fails without a working recovery ends the run with
    // FatalDataMigrationException; later steps do not run.
    QCoro::Task<> MigrateAsync(std::uint32_t fromVersion, std::uint32_t desiredVersion);
    // True when the step, or after its failure its recovery, completed.
    QCoro::Task<bool> SafeExecuteMigrationStepAsync(std::uint32_t fromVersion, IAppDataMigrationStep& step);
    // The "DataMigration" usage event.
    void ReportDataMigrationStatus(DataMigrationStatus status, const IAppDataMigrationStep* step) const;
    // Reports Failure and raises FatalDataMigrationException.
    [[noreturn]] void ThrowFatalError(const IAppDataMigrationStep* step) const;
    // A failure report that never fails its caller.
    static void SafeTrackException(const Platform::Exception& exception, Core::Enums::ExceptionCode code,
                                   const QString& scope, const Core::StringProperties* properties);
    // A failure that a step met and went on from, reported as a failed step
    // whose recovery completed (DME001, "Success").
    static void ReportStepGoesOn(std::exception_ptr failure, IAppDataMigrationStep& step, std::uint32_t fromVersion);
    void Dispose();

    std::uint32_t FromVersion() const { return fromVersion_; }
    std::uint32_t DesiredVersion() const { return desiredVersion_; }
    const MigrationList& Migrations() const { return migrations_; }

private:
    MigrationList migrations_;
    std::uint32_t fromVersion_ = 0;
    std::uint32_t desiredVersion_ = 0;
    QString lastCause_; // the message of the last step failure, for the kept failure
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration
