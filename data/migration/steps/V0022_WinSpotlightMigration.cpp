#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0022_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0022_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0022_WinSpotlightMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("D06CECEC-F884-43FD-BDBB-98EF2C2802C0")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0022_WinSpotlightMigration() { return StepKind::Of<Steps::V0022_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
