#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0029_BackgroundMigration final : public AppDataMigrationStepBase {
public:
    V0029_BackgroundMigration() : AppDataMigrationStepBase(QStringLiteral("V0029_BackgroundMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("B26873DB-E6F5-4E0F-BA5A-08E47765B6BF")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0029_BackgroundMigration() { return StepKind::Of<Steps::V0029_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
