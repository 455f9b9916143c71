/*
 * Deletes one obsolete record from the local part of the tasks container, and publishes that step
 * to other code as a StepKind.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The user-profile sync task is gone: its record goes with it.
class V0002_TasksMigration final : public AppDataMigrationStepBase {
public:
    V0002_TasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0002_TasksMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("4B86B643-262E-4734-B19B-7683753EA4C4"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // The starting version is ignored because the removal is the same from any version. The
        // record is not read or copied first, so its content is lost.
        TasksContainer()
            .GetApplicationDataContainer(Target::Local)
            .Remove(QStringLiteral("BackgroundTaskSyncUserProfile"));
        // Nothing here is awaited; this statement makes the function a coroutine.
        co_return;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0002_TasksMigration() { return StepKind::Of<Steps::V0002_TasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
