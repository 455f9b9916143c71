#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The daily-picture sync task serves every online source now: its record
// moves to the task's new key.
class V0014_TasksMigration final : public AppDataMigrationStepBase {
public:
    V0014_TasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0014_TasksMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("14A757F2-87ED-49B6-92DE-305B80AB490E"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& tasks = TasksContainer();
        const QString old = QStringLiteral("BackgroundTaskSyncDailyBingImage");
        if (auto record = tasks.GetValue(Target::Local, old); record && !record->isNone()) {
            // A record of another type fails the step.
            tasks.SetValue(Target::Local, QStringLiteral("BackgroundTaskSyncDailyPictures"),
                           SettingsValue(record->toComposite()), true);
        }
        tasks.GetApplicationDataContainer(Target::Local).Remove(old);
        co_return;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0014_TasksMigration() { return StepKind::Of<Steps::V0014_TasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
