#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0037_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0037_WinSpotlightMigration")) {}

    QUuid Identifier() const override { return QUuid::fromString(QStringLiteral("C9D36896-1303-4DAD-B947-8A80917DB861")); }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_WinSpotlightMigration() { return StepKind::Of<Steps::V0037_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
