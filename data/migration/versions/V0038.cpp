/*
 * Defines data version V0038 as Windows Spotlight, background and lockscreen steps, in that run
 * order.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0038 final : public AppDataMigrationBase {
public:
    // The list has the same order as in V0021, but here the pre and post slots are null, so the
    // three steps are everything.
    V0038()
        : AppDataMigrationBase(QStringLiteral("V0038"), nullptr,
                               Make(StepKinds::V0038_WinSpotlightMigration(), StepKinds::V0038_BackgroundMigration(),
                                    StepKinds::V0038_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0038() { return std::make_unique<V0038>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
