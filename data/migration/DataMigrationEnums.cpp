/*
 * Turns the status values into their enumerator names, so renaming a member changes the text that
 * reports carry.
 */
#include "data/migration/DataMigrationEnums.h"

#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

QString ToString(DataMigrationStatus status) { return Platform::EnumName(status); }

QString ToString(MigrationRecoveryStatus status) { return Platform::EnumName(status); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration
