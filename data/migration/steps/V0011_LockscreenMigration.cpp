#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0011_LockscreenMigration final : public AppDataMigrationStepBase {
public:
    V0011_LockscreenMigration() : AppDataMigrationStepBase(QStringLiteral("V0011_LockscreenMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("43152399-66A0-40DA-A9C4-B33691ED66E8")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0011_LockscreenMigration() { return StepKind::Of<Steps::V0011_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
