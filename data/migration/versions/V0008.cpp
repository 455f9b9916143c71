/*
 * Defines data version V0008, whose whole work is a single tasks step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0008 final : public AppDataMigrationBase {
public:
    // The list still goes through Make with one entry; the nulls around it are the empty pre and
    // post slots.
    V0008()
        : AppDataMigrationBase(QStringLiteral("V0008"), nullptr, Make(StepKinds::V0008_TasksMigration()), nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0008() { return std::make_unique<V0008>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
