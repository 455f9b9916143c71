/*
 * Defines data version V0032, which runs its background step before its lockscreen step and has
 * nothing around them.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0032 final : public AppDataMigrationBase {
public:
    // A further step for this version belongs inside Make, at the position where it must run.
    V0032()
        : AppDataMigrationBase(QStringLiteral("V0032"), nullptr,
                               Make(StepKinds::V0032_BackgroundMigration(), StepKinds::V0032_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0032() { return std::make_unique<V0032>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
