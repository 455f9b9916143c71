#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0042_FeedbackDataMigration final : public AppDataMigrationStepBase {
public:
    V0042_FeedbackDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0042_FeedbackDataMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("79679444-a462-4d85-84af-ee25b36ce9a2")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0042_FeedbackDataMigration() { return StepKind::Of<Steps::V0042_FeedbackDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
