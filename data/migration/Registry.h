#pragma once
#include "data/migration/IAppDataMigration.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

// One object of every data version that needs work, in ascending version
// order. A version or step class named against the rules fails here, before
// any step runs.
MigrationList CreateRegistry();

} // namespace Quorvel::BrightmereApp::Data::DataMigration
