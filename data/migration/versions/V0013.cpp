/*
 * Defines data version V0013 with background, lockscreen and Bing steps, run in that order and
 * framed by no pre or post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0013 final : public AppDataMigrationBase {
public:
    // The string is this version's name as given to the base, and matches the class and factory
    // names.
    V0013()
        : AppDataMigrationBase(QStringLiteral("V0013"), nullptr,
                               Make(StepKinds::V0013_BackgroundMigration(), StepKinds::V0013_LockscreenMigration(),
                                    StepKinds::V0013_BingMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0013() { return std::make_unique<V0013>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
