#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_BingMigration final : public AppDataMigrationStepBase {
public:
    V0037_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0037_BingMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("CDF46707-8BEB-4358-9B43-30DF04A26C43")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_BingMigration() { return StepKind::Of<Steps::V0037_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
