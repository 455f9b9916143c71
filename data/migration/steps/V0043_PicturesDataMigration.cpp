#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0043_PicturesDataMigration final : public AppDataMigrationStepBase {
public:
    V0043_PicturesDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0043_PicturesDataMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("B85F9854-0263-4D95-AE6B-A78B75C52EEF")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0043_PicturesDataMigration() { return StepKind::Of<Steps::V0043_PicturesDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
