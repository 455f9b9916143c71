#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/Tasks/TaskEntryPoints.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0040_BackgroundTasksMigration final : public AppDataMigrationStepBase {
public:
    V0040_BackgroundTasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0040_BackgroundTasksMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("38011EF3-9561-4D42-BE04-25E4B6D2C55D"));
    }
    std::int32_t Revision() const override { return 1; }
    // The retired servicing task's record lives on as the updated task's,
    // and a registration left under the old name goes.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        CarryRecordOver();
        try {
            for (const auto& registration : Platform::Tasks::BackgroundTaskRegistration::AllTasks()) {
                if (registration.Name != OldName()) continue;
                registration.Unregister(false);
                break;
            }
        } catch (...) {
            // The host may not be running; a later start registers afresh.
        }
        co_return;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }

private:
    static QString OldName() { return Platform::Tasks::TaskEntryPoints::RetiredServicing(); }

    static void CarryRecordOver() {
        auto& tasks = TasksContainer();
        const QString old = QStringLiteral("BackgroundTaskServicing");
        const auto stored = tasks.GetValue(Target::Local, old);
        if (!stored || stored->type() != Platform::SettingsValueType::Composite) return;
        CompositeValue record = stored->toComposite();
        for (const QString& key : {QStringLiteral("Name"), QStringLiteral("EntryPoint")}) {
            auto it = record.find(key);
            if (it == record.end() || it->second.isNone()) continue;
            QString text = it->second.toString();
            text.replace(OldName(), QStringLiteral("UpdatedBackgroundTask"), Qt::CaseInsensitive);
            it->second = SettingsValue(text);
        }
        tasks.SetValue(Target::Local, QStringLiteral("BackgroundTaskUpdated"), SettingsValue(record), true);
        tasks.GetApplicationDataContainer(Target::Local).Remove(old);
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0040_BackgroundTasksMigration() { return StepKind::Of<Steps::V0040_BackgroundTasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
