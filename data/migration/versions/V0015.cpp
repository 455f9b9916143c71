/*
 * Defines data version V0015 as four steps in run order: general, background, lockscreen and
 * Windows Spotlight.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0015 final : public AppDataMigrationBase {
public:
    // The general step stands first, so it runs ahead of the three picture-related ones; keep it
    // there when adding steps.
    V0015()
        : AppDataMigrationBase(QStringLiteral("V0015"), nullptr,
                               Make(StepKinds::V0015_GeneralMigration(), StepKinds::V0015_BackgroundMigration(),
                                    StepKinds::V0015_LockscreenMigration(), StepKinds::V0015_WinSpotlightMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0015() { return std::make_unique<V0015>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
