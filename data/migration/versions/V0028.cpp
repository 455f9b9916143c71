/*
 * Defines data version V0028, which has a post step and no listed steps.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0028 final : public AppDataMigrationBase {
public:
    // Create() runs as part of this constructor, so the post step object exists as soon as the
    // version does.
    V0028()
        : AppDataMigrationBase(QStringLiteral("V0028"), nullptr, StepList(),
                               StepKinds::V0028_PostMigration().Create()) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0028() { return std::make_unique<V0028>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
