/*
 * Deletes the FeedbackSettings container under both values of the helper's flag; it awaits
 * nothing.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0024_PreMigration final : public AppDataMigrationStepBase {
public:
    V0024_PreMigration() : AppDataMigrationStepBase(QStringLiteral("V0024_PreMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("7DD7578F-50F1-4265-A7BD-8254128321AC"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // The flag selects between two containers of the same name, so one call does not stand in
        // for the other.
        DeleteSettingsContainer(false, QStringLiteral("FeedbackSettings"));
        DeleteSettingsContainer(true, QStringLiteral("FeedbackSettings"));
        // This co_return is what makes the function a coroutine. Without it or another coroutine
        // keyword, the body would be an ordinary function that returns no Task.
        co_return;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0024_PreMigration() { return StepKind::Of<Steps::V0024_PreMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
