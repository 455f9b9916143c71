#include "data/migration/DataMigrationEnums.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

QString ToString(DataMigrationStatus status) {
    switch (status) {
    case DataMigrationStatus::Success: return QStringLiteral("Success");
    case DataMigrationStatus::Failure: return QStringLiteral("Failure");
    }
    return QString::number(static_cast<int>(status));
}

QString ToString(MigrationRecoveryStatus status) {
    switch (status) {
    case MigrationRecoveryStatus::Success: return QStringLiteral("Success");
    case MigrationRecoveryStatus::NotImplemented: return QStringLiteral("NotImplemented");
    case MigrationRecoveryStatus::Failure: return QStringLiteral("Failure");
    case MigrationRecoveryStatus::RecoveryFailure: return QStringLiteral("RecoveryFailure");
    }
    return QString::number(static_cast<int>(status));
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
