#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_BackgroundMigration final : public AppDataMigrationStepBase {
public:
    V0037_BackgroundMigration() : AppDataMigrationStepBase(QStringLiteral("V0037_BackgroundMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("22CA9CD4-7C37-4630-926B-F1644C1C199E")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_BackgroundMigration() { return StepKind::Of<Steps::V0037_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
