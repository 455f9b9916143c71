/*
 * Deletes the general optimal picture size from the local part of the general container, and
 * publishes that step as a StepKind.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// Each online source keeps its own optimal picture size: the general one goes.
class V0015_GeneralMigration final : public AppDataMigrationStepBase {
public:
    V0015_GeneralMigration() : AppDataMigrationStepBase(QStringLiteral("V0015_GeneralMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("93C1537C-D171-4E6A-A3EC-98BE6CE7D2C2"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // The size is dropped without being read, so a step that still needs it has to run before
        // this one.
        GeneralContainer().GetApplicationDataContainer(Target::Local).Remove(QStringLiteral("OptimalPictureSize"));
        // Makes the function a coroutine, as its Task return type needs; no work is awaited.
        co_return;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0015_GeneralMigration() { return StepKind::Of<Steps::V0015_GeneralMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
