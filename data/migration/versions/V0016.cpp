/*
 * Defines data version V0016, which has a pre step and an empty step list.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0016 final : public AppDataMigrationBase {
public:
    // Create() builds the pre step during construction, whereas listed steps are passed to Make as
    // kinds.
    V0016()
        : AppDataMigrationBase(QStringLiteral("V0016"), StepKinds::V0016_PreMigration().Create(), StepList(), nullptr) {
    }
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0016() { return std::make_unique<V0016>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
