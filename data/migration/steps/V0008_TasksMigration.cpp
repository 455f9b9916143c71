/*
 * Repairs the last-run date in the stored records of the background tasks. Each record is read
 * through its typed getter, checked, and written back through the matching setter if the date was
 * unusable.
 */
#include <QDateTime>

#include "data/Settings.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

using Record = Containers::ITasksSettingsContainer::Record;

// A task record whose last run cannot be read as a date gets the date that
// stands for "never run", so that the records read back whole.
class V0008_TasksMigration final : public AppDataMigrationStepBase {
public:
    V0008_TasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0008_TasksMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D3E5114C-9CFC-4DAC-8CA4-D167AFA2B266"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // Midnight is taken in the device's own time zone, not in UTC.
        const QDateTime localMidnight(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
        // Keeps the instant but fixes the offset in force on that date, which may differ from
        // today's. In a zone then at UTC+2 this gives 1970-01-01T00:00+02:00, which is
        // 1969-12-31T22:00 UTC.
        const QDateTime never = localMidnight.toOffsetFromUtc(localMidnight.offsetFromUtc());
        auto* tasks = Settings::TasksSettingsContainer();
        using Tasks = Containers::ITasksSettingsContainer;
        // Each getter stands beside its own setter; a mixed pair would compile and write one
        // task's record over another's.
        const std::pair<Record (Tasks::*)(), void (Tasks::*)(const Record&)> records[] = {
            {&Tasks::BackgroundTaskPreInstalled, &Tasks::SetBackgroundTaskPreInstalled},
            {&Tasks::BackgroundTaskSlideshow, &Tasks::SetBackgroundTaskSlideshow},
            {&Tasks::BackgroundTaskSyncDailyPictures, &Tasks::SetBackgroundTaskSyncDailyPictures},
        };
        for (const auto& [get, set] : records) {
            Record record = (tasks->*get)();
            // An absent record stays absent, and one with a readable date is not rewritten.
            if (!record || HasReadableLastRun(*record)) continue;
            record->set(QStringLiteral("LastRun"), SettingsValue(never));
            (tasks->*set)(record);
        }
        co_return;
    }

private:
    // False when the entry is missing, has another type, or holds an invalid date. The type is
    // tested first, so a value of another type is never converted.
    static bool HasReadableLastRun(const CompositeValue& record) {
        auto lastRun = record.value(QStringLiteral("LastRun"));
        return lastRun && lastRun->type() == Platform::SettingsValueType::DateTimeOffset &&
               lastRun->toDateTime().isValid();
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0008_TasksMigration() { return StepKind::Of<Steps::V0008_TasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
