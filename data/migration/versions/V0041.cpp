/*
 * Defines data version V0041 as a single pictures-data step, with null for both the pre and the
 * post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0041 final : public AppDataMigrationBase {
public:
    V0041()
        : AppDataMigrationBase(QStringLiteral("V0041"), nullptr, Make(StepKinds::V0041_PicturesDataMigration()),
                               nullptr) {}
};

} // namespace

// Ownership passes to the caller through the unique_ptr; nothing is kept here.
std::unique_ptr<IAppDataMigration> CreateV0041() { return std::make_unique<V0041>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
