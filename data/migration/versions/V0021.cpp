/*
 * Defines data version V0021, which fills all three parts: a pre step, a list of Windows
 * Spotlight, background and lockscreen steps, and a post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0021 final : public AppDataMigrationBase {
public:
    // C++ does not fix which Create() call is evaluated first, so neither may depend on the other.
    V0021()
        : AppDataMigrationBase(QStringLiteral("V0021"), StepKinds::V0021_PreMigration().Create(),
                               Make(StepKinds::V0021_WinSpotlightMigration(), StepKinds::V0021_BackgroundMigration(),
                                    StepKinds::V0021_LockscreenMigration()),
                               StepKinds::V0021_PostMigration().Create()) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0021() { return std::make_unique<V0021>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
