/*
 * Defines data version V0014, which consists of one tasks step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0014 final : public AppDataMigrationBase {
public:
    // This is the V0014 tasks kind, a different entry from the one V0008 uses, though the suffix
    // is the same.
    V0014()
        : AppDataMigrationBase(QStringLiteral("V0014"), nullptr, Make(StepKinds::V0014_TasksMigration()), nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0014() { return std::make_unique<V0014>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
