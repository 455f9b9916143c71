#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0038_BackgroundMigration final : public AppDataMigrationStepBase {
public:
    V0038_BackgroundMigration() : AppDataMigrationStepBase(QStringLiteral("V0038_BackgroundMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("E57CBEEC-2107-41E4-A487-18710865545E")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0038_BackgroundMigration() { return StepKind::Of<Steps::V0038_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
