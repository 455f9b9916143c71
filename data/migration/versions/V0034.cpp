/*
 * Defines data version V0034 with two steps, background first and lockscreen second.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0034 final : public AppDataMigrationBase {
public:
    // The shape equals that of V0032; what differs is the name and the step kinds, which must
    // change together.
    V0034()
        : AppDataMigrationBase(QStringLiteral("V0034"), nullptr,
                               Make(StepKinds::V0034_BackgroundMigration(), StepKinds::V0034_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0034() { return std::make_unique<V0034>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
