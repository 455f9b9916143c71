/*
 * Removes the leftovers of an analytics client from two places, first its settings container and
 * then its folder in local storage.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_PreMigration final : public AppDataMigrationStepBase {
public:
    V0021_PreMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_PreMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D16ACF99-3B38-48B9-9085-34C052B694D5"));
    }
    // What an analytics client of earlier releases left behind.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // The container and the folder go by different names, AppInsight and ApplicationInsights,
        // so one cannot be derived from the other. The container is dealt with before the folder
        // deletion is awaited; a failure of that deletion does not bring the settings back.
        DeleteSettingsContainer(false, QStringLiteral("AppInsight"));
        auto deletion = DeleteLocalSubfolderAsync(QStringLiteral("ApplicationInsights"));
        co_await deletion;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_PreMigration() { return StepKind::Of<Steps::V0021_PreMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
