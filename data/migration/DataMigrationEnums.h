#pragma once
#include <QObject>
#include <QString>
#include <cstdint>

namespace Quorvel::BrightmereApp::Data::DataMigration {
Q_NAMESPACE

// The outcome of a run; its member name is the "Status" of the usage event.
enum class DataMigrationStatus : std::int32_t { Success = 0, Failure = 1 };
Q_ENUM_NS(DataMigrationStatus)
// What became of a failed step's recovery; its member name is the
// "MigrationRecoveryState" of the failure report.
enum class MigrationRecoveryStatus : std::int32_t { Success = 0, NotImplemented = 1, Failure = 2, RecoveryFailure = 3 };
Q_ENUM_NS(MigrationRecoveryStatus)

QString ToString(DataMigrationStatus status);
QString ToString(MigrationRecoveryStatus status);

} // namespace Quorvel::BrightmereApp::Data::DataMigration
