#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0044_PicturesDataMigration final : public AppDataMigrationStepBase {
public:
    V0044_PicturesDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0044_PicturesDataMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("2CADD3E7-0B33-458E-A84D-43EEFC781A44")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0044_PicturesDataMigration() { return StepKind::Of<Steps::V0044_PicturesDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
