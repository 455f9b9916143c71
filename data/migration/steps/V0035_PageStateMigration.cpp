#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0035_PageStateMigration final : public AppDataMigrationStepBase {
public:
    V0035_PageStateMigration() : AppDataMigrationStepBase(QStringLiteral("V0035_PageStateMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("5B2503FA-D35C-4CE7-BDBA-EED98C013D50")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0035_PageStateMigration() { return StepKind::Of<Steps::V0035_PageStateMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
