/*
 * Defines data version V0019 as background, lockscreen and Windows Spotlight steps, in that run
 * order, with no pre or post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0019 final : public AppDataMigrationBase {
public:
    // Spotlight comes last here, while V0021 and V0038 put it first, so the order is particular to
    // each version.
    V0019()
        : AppDataMigrationBase(QStringLiteral("V0019"), nullptr,
                               Make(StepKinds::V0019_BackgroundMigration(), StepKinds::V0019_LockscreenMigration(),
                                    StepKinds::V0019_WinSpotlightMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0019() { return std::make_unique<V0019>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
