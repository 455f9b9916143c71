#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0012_BingMigration final : public AppDataMigrationStepBase {
public:
    V0012_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0012_BingMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("D0527177-1370-4360-97AB-932D11FF9C99")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0012_BingMigration() { return StepKind::Of<Steps::V0012_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
