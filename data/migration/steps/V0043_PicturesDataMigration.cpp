#include "data/migration/DataMigrationEngine.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

#include <vector>

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The targets' old record of the daily-archive picture becomes their current
// picture. The steps of this run that converted the current pictures before
// this one convert the moved record too, so that it ends in the form they gave
// the record it replaces.
class V0043_PicturesDataMigration final : public AppDataMigrationStepBase {
public:
    V0043_PicturesDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0043_PicturesDataMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("B85F9854-0263-4D95-AE6B-A78B75C52EEF"));
    }
    std::int32_t Revision() const override { return 1; }

    QCoro::Task<> MigrateAsync(std::uint32_t fromVersion) override {
        const std::vector<const StepKind*> background = {
            &StepKinds::V0004_BackgroundMigration(), &StepKinds::V0007_BackgroundMigration(),
            &StepKinds::V0013_BackgroundMigration(), &StepKinds::V0015_BackgroundMigration(),
            &StepKinds::V0019_BackgroundMigration(), &StepKinds::V0021_BackgroundMigration(),
            &StepKinds::V0038_BackgroundMigration(), &StepKinds::V0041_PicturesDataMigration()};
        QCoro::Task<> first = Move(ContainerOf(PictureSource::Background), background, fromVersion);
        co_await first;
        const std::vector<const StepKind*> lockscreen = {
            &StepKinds::V0004_LockscreenMigration(), &StepKinds::V0007_LockscreenMigration(),
            &StepKinds::V0013_LockscreenMigration(), &StepKinds::V0015_LockscreenMigration(),
            &StepKinds::V0019_LockscreenMigration(), &StepKinds::V0021_LockscreenMigration(),
            &StepKinds::V0038_LockscreenMigration(), &StepKinds::V0041_PicturesDataMigration()};
        QCoro::Task<> second = Move(ContainerOf(PictureSource::Lockscreen), lockscreen, fromVersion);
        co_await second;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }

private:
    // A record the conversions fail on is kept as it was stored, and reported;
    // it never stays behind under the old key.
    QCoro::Task<> Move(Containers::SettingsContainerBase& container, std::vector<const StepKind*> conversions,
                       std::uint32_t fromVersion) {
        const QString oldKey = QStringLiteral("CurrentBingImage");
        const SettingsContainer local = container.GetApplicationDataContainer(Target::Local);
        const auto old = PresentValue(local, oldKey);
        if (old) container.SetValue(Target::Local, QStringLiteral("CurrentImage"), *old, true);
        if (local.ContainsKey(oldKey)) local.Remove(oldKey);
        if (!old) co_return;
        std::exception_ptr failure;
        try {
            for (const StepKind* kind : conversions) {
                auto step = kind->Create();
                if (fromVersion >= std::uint32_t(step->AppVersion())) continue;
                QCoro::Task<> conversion = step->MigrateAsync(fromVersion);
                co_await conversion;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return;
        container.SetValue(Target::Local, QStringLiteral("CurrentImage"), *old, true);
        DataMigrationEngine::ReportStepGoesOn(failure, *this, fromVersion);
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0043_PicturesDataMigration() { return StepKind::Of<Steps::V0043_PicturesDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
