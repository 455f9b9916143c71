#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_LockscreenMigration final : public AppDataMigrationStepBase {
public:
    V0037_LockscreenMigration() : AppDataMigrationStepBase(QStringLiteral("V0037_LockscreenMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("E3508FA1-1092-40EB-B4D8-E57815379FC5")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_LockscreenMigration() { return StepKind::Of<Steps::V0037_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
