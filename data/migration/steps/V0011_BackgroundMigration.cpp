#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0011_BackgroundMigration final : public AppDataMigrationStepBase {
public:
    V0011_BackgroundMigration() : AppDataMigrationStepBase(QStringLiteral("V0011_BackgroundMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("A6A73A12-06AF-47C6-B8C2-5B12AA31C8BE")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0011_BackgroundMigration() { return StepKind::Of<Steps::V0011_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
