/*
 * Defines the V0002 migration around a single step, V0002_TasksMigration, and hands it out through
 * its factory as an IAppDataMigration.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0002 final : public AppDataMigrationBase {
public:
    // The nulls keep the step in the third argument's place.
    V0002()
        : AppDataMigrationBase(QStringLiteral("V0002"), nullptr, Make(StepKinds::V0002_TasksMigration()), nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0002() { return std::make_unique<V0002>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
