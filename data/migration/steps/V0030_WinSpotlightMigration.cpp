#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0030_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0030_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0030_WinSpotlightMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("E0F51B46-6E99-41C1-AE67-83BC553FA852")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0030_WinSpotlightMigration() { return StepKind::Of<Steps::V0030_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
