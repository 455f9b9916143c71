#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0014_TasksMigration final : public AppDataMigrationStepBase {
public:
    V0014_TasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0014_TasksMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("14A757F2-87ED-49B6-92DE-305B80AB490E")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0014_TasksMigration() { return StepKind::Of<Steps::V0014_TasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
