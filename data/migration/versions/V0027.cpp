/*
 * Defines data version V0027 as network, background and lockscreen steps in that run order, with
 * no pre or post step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0027 final : public AppDataMigrationBase {
public:
    // The network step leads here, whereas in V0037 it closes the list; do not copy the order
    // across versions.
    V0027()
        : AppDataMigrationBase(QStringLiteral("V0027"), nullptr,
                               Make(StepKinds::V0027_NetworkMigration(), StepKinds::V0027_BackgroundMigration(),
                                    StepKinds::V0027_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0027() { return std::make_unique<V0027>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
