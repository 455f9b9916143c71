/*
 * Defines data version V0024, whose work sits in the pre step, with no listed steps.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0024 final : public AppDataMigrationBase {
public:
    // An empty StepList is passed for the middle argument, and null marks the absent post step.
    V0024()
        : AppDataMigrationBase(QStringLiteral("V0024"), StepKinds::V0024_PreMigration().Create(), StepList(), nullptr) {
    }
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0024() { return std::make_unique<V0024>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
