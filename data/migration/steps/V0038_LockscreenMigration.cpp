#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0038_LockscreenMigration final : public AppDataMigrationStepBase {
public:
    V0038_LockscreenMigration() : AppDataMigrationStepBase(QStringLiteral("V0038_LockscreenMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("16AC0B41-8124-462E-B643-182882321253")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0038_LockscreenMigration() { return StepKind::Of<Steps::V0038_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
