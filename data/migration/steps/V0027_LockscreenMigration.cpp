#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0027_LockscreenMigration final : public AppDataMigrationStepBase {
public:
    V0027_LockscreenMigration() : AppDataMigrationStepBase(QStringLiteral("V0027_LockscreenMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("BC866669-303B-4B44-8B02-5B27EEAF9588")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
    LoggingData GetLoggingData() override { return {}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0027_LockscreenMigration() { return StepKind::Of<Steps::V0027_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
