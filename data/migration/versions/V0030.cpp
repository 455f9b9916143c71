/*
 * Defines data version V0030, which runs a Bing step and then a Windows Spotlight step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0030 final : public AppDataMigrationBase {
public:
    // There is no background or lockscreen step in this version, and the pre and post slots are
    // null.
    V0030()
        : AppDataMigrationBase(QStringLiteral("V0030"), nullptr,
                               Make(StepKinds::V0030_BingMigration(), StepKinds::V0030_WinSpotlightMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0030() { return std::make_unique<V0030>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
