#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0027_NetworkMigration final : public AppDataMigrationStepBase {
public:
    V0027_NetworkMigration() : AppDataMigrationStepBase(QStringLiteral("V0027_NetworkMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("6683DC94-E815-4609-A16C-F346662E5AD8")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0027_NetworkMigration() { return StepKind::Of<Steps::V0027_NetworkMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
