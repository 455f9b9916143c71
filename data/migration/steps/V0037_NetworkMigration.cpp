#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_NetworkMigration final : public AppDataMigrationStepBase {
public:
    V0037_NetworkMigration() : AppDataMigrationStepBase(QStringLiteral("V0037_NetworkMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("304DE744-7D02-4BB1-8138-AA6C9AE6E017")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_NetworkMigration() { return StepKind::Of<Steps::V0037_NetworkMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
