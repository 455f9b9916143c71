#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0030_BingMigration final : public AppDataMigrationStepBase {
public:
    V0030_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0030_BingMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("9B4B7159-5E9B-4311-AA32-D6C5DE5298A2")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0030_BingMigration() { return StepKind::Of<Steps::V0030_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
