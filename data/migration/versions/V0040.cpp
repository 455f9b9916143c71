/*
 * Defines data version V0040, which consists of one background-tasks step.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0040 final : public AppDataMigrationBase {
public:
    // This kind is named BackgroundTasks, unlike the Background kinds and the Tasks kinds that
    // other versions list.
    V0040()
        : AppDataMigrationBase(QStringLiteral("V0040"), nullptr, Make(StepKinds::V0040_BackgroundTasksMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0040() { return std::make_unique<V0040>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
