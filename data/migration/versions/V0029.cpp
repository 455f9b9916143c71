/*
 * Defines data version V0029 as a background step and then a lockscreen step, both under the V0029
 * prefix.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0029 final : public AppDataMigrationBase {
public:
    V0029()
        : AppDataMigrationBase(QStringLiteral("V0029"), nullptr,
                               Make(StepKinds::V0029_BackgroundMigration(), StepKinds::V0029_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

// A new object is built on each call, so two callers never share one.
std::unique_ptr<IAppDataMigration> CreateV0029() { return std::make_unique<V0029>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
