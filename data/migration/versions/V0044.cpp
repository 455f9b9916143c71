/*
 * Defines data version V0044, which holds a single pictures-data step between empty pre and post
 * slots.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

// It adds no members or overrides, so its behaviour comes from the base and the step.
class V0044 final : public AppDataMigrationBase {
public:
    V0044()
        : AppDataMigrationBase(QStringLiteral("V0044"), nullptr, Make(StepKinds::V0044_PicturesDataMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0044() { return std::make_unique<V0044>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
