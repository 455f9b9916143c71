#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_PostMigration final : public AppDataMigrationStepBase {
public:
    V0021_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_PostMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("C387E340-64DC-4EFD-9234-7E605AF8B554")); }
    std::int32_t Revision() const override { return 9; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_PostMigration() { return StepKind::Of<Steps::V0021_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
