#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// Downloads an older release had left pending with the system's background
// transfers were cancelled here, before any other step of the run. No
// background transfer service exists on this platform and the program never
// hands a download to one, so none can be pending: there is nothing to cancel.
class V0016_PreMigration final : public AppDataMigrationStepBase {
public:
    V0016_PreMigration() : AppDataMigrationStepBase(QStringLiteral("V0016_PreMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("79201312-8A92-4BEB-B0C2-E5A66AC4DA53"));
    }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0016_PreMigration() { return StepKind::Of<Steps::V0016_PreMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
