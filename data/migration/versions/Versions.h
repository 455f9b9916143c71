/*
 * Declares the factories through which the rest of the program obtains the data versions. Callers
 * see just the IAppDataMigration interface, because the concrete classes stay private to their
 * source files. A new version therefore needs both a source file and a declaration here.
 */
#pragma once
#include <memory>

#include "data/migration/IAppDataMigration.h"

// One data version per file in this folder, holding its steps in run order.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {

std::unique_ptr<IAppDataMigration> CreateV0002();
// This factory and those below it allocate a new object per call and hand over sole ownership. The
// numbers have gaps, V0004 being followed by V0007 for example, so a version's neighbour cannot be
// found by adding one.
std::unique_ptr<IAppDataMigration> CreateV0004();
std::unique_ptr<IAppDataMigration> CreateV0007();
std::unique_ptr<IAppDataMigration> CreateV0008();
std::unique_ptr<IAppDataMigration> CreateV0011();
std::unique_ptr<IAppDataMigration> CreateV0012();
std::unique_ptr<IAppDataMigration> CreateV0013();
std::unique_ptr<IAppDataMigration> CreateV0014();
std::unique_ptr<IAppDataMigration> CreateV0015();
std::unique_ptr<IAppDataMigration> CreateV0016();
std::unique_ptr<IAppDataMigration> CreateV0019();
std::unique_ptr<IAppDataMigration> CreateV0021();
std::unique_ptr<IAppDataMigration> CreateV0022();
std::unique_ptr<IAppDataMigration> CreateV0023();
std::unique_ptr<IAppDataMigration> CreateV0024();
std::unique_ptr<IAppDataMigration> CreateV0025();
std::unique_ptr<IAppDataMigration> CreateV0027();
std::unique_ptr<IAppDataMigration> CreateV0028();
std::unique_ptr<IAppDataMigration> CreateV0029();
std::unique_ptr<IAppDataMigration> CreateV0030();
std::unique_ptr<IAppDataMigration> CreateV0032();
std::unique_ptr<IAppDataMigration> CreateV0034();
std::unique_ptr<IAppDataMigration> CreateV0035();
std::unique_ptr<IAppDataMigration> CreateV0037();
std::unique_ptr<IAppDataMigration> CreateV0038();
std::unique_ptr<IAppDataMigration> CreateV0040();
std::unique_ptr<IAppDataMigration> CreateV0041();
std::unique_ptr<IAppDataMigration> CreateV0042();
std::unique_ptr<IAppDataMigration> CreateV0043();
std::unique_ptr<IAppDataMigration> CreateV0044();
std::unique_ptr<IAppDataMigration> CreateV0045();

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
