#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0021_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_WinSpotlightMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("06266220-4F1D-4CC6-B1F8-3397349D3634")); }
    std::int32_t Revision() const override { return 2; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_WinSpotlightMigration() { return StepKind::Of<Steps::V0021_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
