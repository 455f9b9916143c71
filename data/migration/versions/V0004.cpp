/*
 * Defines data version V0004 as three steps in run order, background, lockscreen, then Bing, with
 * null in the pre-step and post-step slots.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0004 final : public AppDataMigrationBase {
public:
    V0004()
        : AppDataMigrationBase(QStringLiteral("V0004"), nullptr,
                               Make(StepKinds::V0004_BackgroundMigration(), StepKinds::V0004_LockscreenMigration(),
                                    StepKinds::V0004_BingMigration()),
                               nullptr) {}
};

} // namespace

// The class is local to this file, so other code reaches it only through this factory.
std::unique_ptr<IAppDataMigration> CreateV0004() { return std::make_unique<V0004>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
