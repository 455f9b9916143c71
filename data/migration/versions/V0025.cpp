/*
 * Defines data version V0025, whose work sits in the post step, with an empty step list before it.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0025 final : public AppDataMigrationBase {
public:
    // The slot decides the role: the same object passed second would be a pre step.
    V0025()
        : AppDataMigrationBase(QStringLiteral("V0025"), nullptr, StepList(),
                               StepKinds::V0025_PostMigration().Create()) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0025() { return std::make_unique<V0025>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
