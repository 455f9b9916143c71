/*
 * Defines data version V0023, made up of a single Windows Spotlight step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0023 final : public AppDataMigrationBase {
public:
    // V0022 has the same shape but its own step kind, so take care to edit the one with the
    // matching prefix.
    V0023()
        : AppDataMigrationBase(QStringLiteral("V0023"), nullptr, Make(StepKinds::V0023_WinSpotlightMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0023() { return std::make_unique<V0023>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
