#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0023_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0023_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0023_WinSpotlightMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("108746B1-05BE-4C19-A6D5-0969B56A27BA")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0023_WinSpotlightMigration() { return StepKind::Of<Steps::V0023_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
