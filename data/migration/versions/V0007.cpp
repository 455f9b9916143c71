/*
 * Defines data version V0007, which runs a background step, a lockscreen step and a Bing step in
 * that order, with neither a pre step nor a post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0007 final : public AppDataMigrationBase {
public:
    // The step kinds carry the V0007 prefix and are separate entries from the V0004 ones.
    V0007()
        : AppDataMigrationBase(QStringLiteral("V0007"), nullptr,
                               Make(StepKinds::V0007_BackgroundMigration(), StepKinds::V0007_LockscreenMigration(),
                                    StepKinds::V0007_BingMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0007() { return std::make_unique<V0007>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
