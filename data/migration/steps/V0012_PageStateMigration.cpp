#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0012_PageStateMigration final : public AppDataMigrationStepBase {
public:
    V0012_PageStateMigration() : AppDataMigrationStepBase(QStringLiteral("V0012_PageStateMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("EDE6AEF0-D881-4CBC-927E-A1665E7632C7")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0012_PageStateMigration() { return StepKind::Of<Steps::V0012_PageStateMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
