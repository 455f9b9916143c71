#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0028_PostMigration final : public AppDataMigrationStepBase {
public:
    V0028_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0028_PostMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("2F2CF339-E840-436A-A258-E256B1BD88DB")); }
    std::int32_t Revision() const override { return 2; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0028_PostMigration() { return StepKind::Of<Steps::V0028_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
