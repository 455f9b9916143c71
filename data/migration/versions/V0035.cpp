/*
 * Defines data version V0035, whose whole work is one page-state step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0035 final : public AppDataMigrationBase {
public:
    // V0012 also has a page-state step, but under its own kind and followed by a Bing step.
    V0035()
        : AppDataMigrationBase(QStringLiteral("V0035"), nullptr, Make(StepKinds::V0035_PageStateMigration()), nullptr) {
    }
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0035() { return std::make_unique<V0035>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
