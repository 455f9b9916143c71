#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_BackgroundMigration final : public AppDataMigrationStepBase {
public:
    V0021_BackgroundMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_BackgroundMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("86CA320B-12E3-4BCA-957C-0C3ED305570F")); }
    std::int32_t Revision() const override { return 2; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_BackgroundMigration() { return StepKind::Of<Steps::V0021_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
