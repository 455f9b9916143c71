#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0004_BingMigration final : public AppDataMigrationStepBase {
public:
    V0004_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0004_BingMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("B5AB61F3-A2C7-4AE2-9766-35749DE3F5D1")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0004_BingMigration() { return StepKind::Of<Steps::V0004_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
