#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0025_PostMigration final : public AppDataMigrationStepBase {
public:
    V0025_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0025_PostMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("C7DE8B0A-D63D-4BAC-AC24-B933CEAACC82")); }
    std::int32_t Revision() const override { return 4; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0025_PostMigration() { return StepKind::Of<Steps::V0025_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
