#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0040_BackgroundTasksMigration final : public AppDataMigrationStepBase {
public:
    V0040_BackgroundTasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0040_BackgroundTasksMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("38011EF3-9561-4D42-BE04-25E4B6D2C55D")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0040_BackgroundTasksMigration() { return StepKind::Of<Steps::V0040_BackgroundTasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
