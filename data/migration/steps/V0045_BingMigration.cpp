#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The old market 9999 is outside the list of markets: it becomes Auto.
class V0045_BingMigration final : public AppDataMigrationStepBase {
public:
    V0045_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0045_BingMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("19EC1586-3AD1-45AE-929F-098472BA5926"));
    }
    std::int32_t Revision() const override { return 1; }

    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& bing = ContainerOf(PictureSource::Bing);
        const Target active = ActivePart(bing);
        const QString key = QStringLiteral("RegionalDailyImagesSource");
        const auto market = bing.GetValue(active, key);
        if (market && market->type() == Platform::SettingsValueType::Int32 && market->toInt32() == 9999)
            bing.SetValue(active, key, SettingsValue(std::int32_t(0)), true);
        co_return;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0045_BingMigration() { return StepKind::Of<Steps::V0045_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
