#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0008_TasksMigration final : public AppDataMigrationStepBase {
public:
    V0008_TasksMigration() : AppDataMigrationStepBase(QStringLiteral("V0008_TasksMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("D3E5114C-9CFC-4DAC-8CA4-D167AFA2B266")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0008_TasksMigration() { return StepKind::Of<Steps::V0008_TasksMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
