/*
 * Defines data version V0012, which runs a page-state step and then a Bing step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0012 final : public AppDataMigrationBase {
public:
    // The order of the arguments to Make is the run order, so swapping them changes the migration.
    V0012()
        : AppDataMigrationBase(QStringLiteral("V0012"), nullptr,
                               Make(StepKinds::V0012_PageStateMigration(), StepKinds::V0012_BingMigration()), nullptr) {
    }
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0012() { return std::make_unique<V0012>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
