#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0007_BingMigration final : public AppDataMigrationStepBase {
public:
    V0007_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0007_BingMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("49F9B246-8869-4CF4-A350-63FA18D6C843")); }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0007_BingMigration() { return StepKind::Of<Steps::V0007_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
