#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_LockscreenMigration final : public AppDataMigrationStepBase {
public:
    V0021_LockscreenMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_LockscreenMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("EC095C03-59C1-466E-8A95-BD370ED4A256")); }
    std::int32_t Revision() const override { return 2; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_LockscreenMigration() { return StepKind::Of<Steps::V0021_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
